// A student at the lesson, for the crash test: the lesson of the current folder, typed into with real key
// events. Once the keeping clock has ticked, it says "kept" on standard output and waits to be killed.
// With the argument "leave", the student leaves with "Изход" instead and the program says "left" and ends.
// With the argument "start", the lesson's start-up only: every message box it opens is written to standard
// output (and answered OK or No), then "started", and the program ends.
#include "lesson/Zorvik.h"
#include "startup/Run.h"
#include "tasks/Zorvik_n.h"
#include "ui/clock.h"
#include "ui/files.h"
#include "ui/style.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace {
class AlwaysYes final : public ui::Asker {
public:
    bool ask(const ui::Message &) override { return true; }
};

class Reader final : public ui::Asker {
public:
    bool ask(const ui::Message &message) override {
        std::printf("message: %s\n", message.text.toUtf8().constData());
        return false;
    }
};
} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(new ui::KeyboardMenuStyle);
    ui::Clock::setManual(true); // the clocks tick only when the typist says so
    if (argc > 1 && QByteArray(argv[1]) == "start") {
        Reader reader;
        Run run({ui::currentFolder(), &reader, ui::NumberLocale::system(), nullptr});
        run.start();
        std::puts("started");
        return 0;
    }
    AlwaysYes yes;
    Run run({ui::currentFolder(), &yes, ui::NumberLocale::system(), nullptr});
    if (!run.start())
        return 1;
    run.zorvik().mnu_Wyprosi->trigger();
    Zorvik_n &tasks = run.zorvik_n();
    QTest::keyClicks(tasks.Text_Un[0], QStringLiteral("x = 3"));
    for (int task = 2; task <= 3; ++task) { // task 2, then task 3: "Да" to each change
        QTest::keyClick(tasks.taskList(), Qt::Key_Down);
        QTest::keyClick(tasks.taskList(), Qt::Key_Return);
    }
    QTest::keyClick(tasks.Text_Un[0], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tasks.Text_Un[0], QStringLiteral("i++"));
    QTest::keyClick(tasks.Text_Un[0], Qt::Key_Return);
    QTest::keyClicks(tasks.Text_Un[0], QStringLiteral("print(i)"));
    run.zorvik().answerKeeper->clock->tick();
    run.zorvik().answerKeeper->finishWriting();
    if (argc > 1 && QByteArray(argv[1]) == "leave") {
        tasks.mnu_IzhodN->trigger();
        run.zorvik().Izhod->trigger();
        std::puts(run.ended() ? "left" : "stayed");
        return 0;
    }
    std::puts("kept");
    std::fflush(stdout);
    return app.exec();
}
