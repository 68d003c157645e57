// What keeping the answers on disk costs the typing student: a keystroke into the answer box with keeping
// on (the keeping clock's tick every fifth keystroke, as a student typing five characters a second meets
// it: the record composed and handed to the writing thread) beside the same box with keeping off, and beside
// a plain QTextEdit, measured in the same run.
#include "config_builder.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "tasks/Zorvik_n.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

constexpr int kKeystrokesPerTick = 5; // five characters a second, one tick a second

// Types one character a round; every 200 characters the box is emptied, outside the timing.
void typeInto(benchmark::State &state, QWidget *box, const std::function<void()> &clear,
              const std::function<void()> &everyFifth = {}) {
    int typed = 0;
    for (auto _ : state) {
        QTest::keyClick(box, Qt::Key_A);
        if (everyFifth && ++typed % kKeystrokesPerTick == 0)
            everyFifth();
        else if (!everyFifth)
            ++typed;
        if (typed % 200 == 199) {
            state.PauseTiming();
            clear();
            state.ResumeTiming();
        }
    }
}

// The reference: a keystroke into a plain QTextEdit.
void KeystrokePlainTextEdit(benchmark::State &state) {
    QTextEdit edit;
    edit.resize(600, 100);
    edit.show();
    QApplication::processEvents();
    typeInto(state, &edit, [&] { edit.clear(); });
}
BENCHMARK(KeystrokePlainTextEdit);

struct AnswerBox {
    explicit AnswerBox(bool kept) {
        testing_support::ConfigBuilder b;
        b.switchValue(12, kept ? 1 : 0).switchValue(31, 0).task(1, 1, 30, 30000);
        for (int t = 2; t <= 25; ++t) // a lesson's worth of answers already typed
            b.task(t, 1, 30, 30000);
        f.writeFile(QStringLiteral("TARVO.UFG"), b.bytes());
        f.start().zorvik().mnu_Wyprosi_Click();
        for (int t = 2; t <= 25; ++t)
            tasks().List_Un[3]->setItem(t, QString(200, QChar(0x0436)));
        tasks().show();
        QApplication::processEvents();
    }
    Zorvik_n &tasks() { return f.run().zorvik_n(); }
    ui::Clock &keepClock() { return *f.run().zorvik().answerKeeper->clock; }
    testing_support::RunFixture f;
};

void KeystrokeAnswerBoxNotKept(benchmark::State &state) {
    AnswerBox a(false);
    typeInto(state, a.tasks().Text_Un[0], [&] { a.tasks().Text_Un[0]->setText(QString()); });
}
BENCHMARK(KeystrokeAnswerBoxNotKept);

void KeystrokeAnswerBoxKept(benchmark::State &state) {
    AnswerBox a(true);
    // Each tick composes the record and hands it on; the disk's own time on the writing thread is left out
    // (the student does not wait for it), but waited for, so that every tick hands a write on.
    typeInto(
        state, a.tasks().Text_Un[0], [&] { a.tasks().Text_Un[0]->setText(QString()); },
        [&] {
            a.keepClock().tick();
            state.PauseTiming();
            a.f.run().zorvik().answerKeeper->finishWriting();
            state.ResumeTiming();
        });
}
BENCHMARK(KeystrokeAnswerBoxKept);

// One write of the kept answers alone (25 answers) after a change, on the writing thread, waited for: the
// time the answers take to reach the disk, which the typing student does not wait for.
void KeepWrite(benchmark::State &state) {
    AnswerBox a(true);
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        a.tasks().Text_Un[0]->setText(flip ? QStringLiteral("x = 3") : QStringLiteral("x = 4"));
        flip = !flip;
        state.ResumeTiming();
        a.keepClock().tick();
        a.f.run().zorvik().answerKeeper->finishWriting();
    }
}
BENCHMARK(KeepWrite);

} // namespace
