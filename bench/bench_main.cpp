// The cost of the lesson window's clock tick and of its resize, each beside a plain QWidget::setGeometry
// measured in the same run as the reference.
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "ui/clock.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The reference: one plain setGeometry that really moves a child widget.
void PlainSetGeometry(benchmark::State &state) {
    QWidget parent;
    parent.resize(800, 600);
    QWidget child(&parent);
    parent.show();
    bool flip = false;
    for (auto _ : state) {
        child.setGeometry(flip ? 10 : 20, 10, 100, flip ? 50 : 60);
        flip = !flip;
    }
}
BENCHMARK(PlainSetGeometry);

struct Lesson {
    explicit Lesson(bool running) {
        testing_support::setSwitches(f.create(), {{10, 1}, {13, 1}, {17, 1}, {18, 1}});
        f.start().start();
        QApplication::processEvents();
        if (running) {
            Zorvik &z = f.run().zorvik();
            z.shownPlan()->select(0);
            z.Point_Seconds[1] = 32767; // a long entry: it keeps running through the whole measurement
            z.Band_Seconds = 32767;
            z.Reset_Time_Bar(z.Band_Row - 2);
        }
    }
    Zorvik &lesson() { return f.run().zorvik(); }
    testing_support::RunFixture f;
};

// One 100 ms tick before any entry is chosen: nothing is timed.
void TickIdle(benchmark::State &state) {
    Lesson l(false);
    Zorvik &z = l.lesson();
    for (auto _ : state)
        z.Timer1_Timer();
}
BENCHMARK(TickIdle);

// One tick while an entry runs: every tenth tick counts a second down and moves the time bar.
void TickRunning(benchmark::State &state) {
    Lesson l(true);
    Zorvik &z = l.lesson();
    for (auto _ : state) {
        z.Timer1_Timer();
        if (z.Point_Seconds[1] < 100) {
            state.PauseTiming();
            z.Point_Seconds[1] = 32767;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(TickRunning);

// One resize of the lesson window: 21 controls of both working windows re-placed.
void FormResize(benchmark::State &state) {
    Lesson l(false);
    Zorvik &z = l.lesson();
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        z.client()->resize(flip ? 792 : 1000, flip ? 546 : 700);
        flip = !flip;
        state.ResumeTiming();
        z.Form_Resize();
    }
}
BENCHMARK(FormResize);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(testing_support::quietOffscreen);
    QApplication app(argc, argv);
    ui::Clock::setManual(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
