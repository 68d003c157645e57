// The cost of the two windows' clock ticks and of the lesson window's resize, each beside a plain
// QWidget::setGeometry measured in the same run as the reference.
#include "bench_fixtures.h"
#include "fixtures.h"
#include "ui/clock.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using bench::Lesson;
using bench::Tasks;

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

// Resizes the lesson window between two sizes, timing only its resize handler.
void resizeBackAndForth(benchmark::State &state, Zorvik &z) {
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        z.client()->resize(flip ? 792 : 1000, flip ? 546 : 700);
        flip = !flip;
        state.ResumeTiming();
        z.Form_Resize();
    }
}

// One resize of the lesson window: 21 controls of both working windows re-placed.
void FormResize(benchmark::State &state) {
    Lesson l(false);
    resizeBackAndForth(state, l.lesson());
}
BENCHMARK(FormResize);

// A resize in the worst case for the time bar: an entry 32766 seconds into its time, whose bar is measured
// again second by second.
void FormResizeLateInALongEntry(benchmark::State &state) {
    Lesson l(true);
    l.lesson().Point_Seconds[1] = 1;
    resizeBackAndForth(state, l.lesson());
}
BENCHMARK(FormResizeLateInALongEntry);

void TaskTickCounting(benchmark::State &state) {
    Tasks t(false);
    Zorvik_n &n = t.tasks();
    for (auto _ : state) {
        n.Timer_n_Timer();
        if (n.Time_Left < 100) {
            state.PauseTiming();
            n.Time_Left = 30000;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(TaskTickCounting);

void TaskTickLockedWithoutSolutionRows(benchmark::State &state) {
    Tasks t(true);
    Zorvik_n &n = t.tasks();
    for (auto _ : state)
        n.Timer_n_Timer();
}
BENCHMARK(TaskTickLockedWithoutSolutionRows);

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
