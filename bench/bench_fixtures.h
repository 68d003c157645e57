#pragma once
// The windows as the benchmarks measure them: the lesson window started, with an entry running or not, and
// the tasks window open on a task that counts or that is locked.
#include "config_builder.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "tasks/Zorvik_n.h"

#include <QApplication>

namespace bench {

// The lesson window; `running`: plan entry 1 chosen with a time that lasts through any measurement.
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

// The tasks window open on task 1; `locked`: its time is over and it has no solution rows, so every tick
// goes through the hint and the solution again.
struct Tasks {
    explicit Tasks(bool locked) {
        testing_support::ConfigBuilder b;
        b.switchValue(31, 0).task(1, 1, 30, 30000).task(16, 1, 0, 0);
        f.writeFile(QStringLiteral("TARVO.UFG"), b.bytes());
        f.start().zorvik().mnu_Wyprosi_Click();
        if (locked) {
            tasks().Text_Un[0]->setReadOnly(true);
            f.asker.answers = {true};
            tasks().taskList()->select(15);
            tasks().Timer_n_Timer();
        }
        tasks().show();
        QApplication::processEvents();
    }
    Zorvik_n &tasks() { return f.run().zorvik_n(); }
    testing_support::RunFixture f;
};

} // namespace bench
