#pragma once
// The tasks window of a run started with a configuration file, opened from the lesson window as a student
// opens it. Task rows are plain (switch 31 off) and no level question is asked (switch 25 off) unless a test
// says otherwise.
#include "config_builder.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_Zad.h"
#include "tasks/Zorvik_n.h"

#include <gtest/gtest.h>

namespace testing_support {

class TasksTest : public ::testing::Test {
protected:
    TasksTest() { config.switchValue(25, 0).switchValue(31, 0); }
    // Writes the configuration and starts the run: the lesson window is there, the tasks window hidden.
    Zorvik &start() {
        f.writeFile(QStringLiteral("TARVO.UFG"), config.bytes());
        return f.start().zorvik();
    }
    // Starts the run and opens the tasks window on task 1.
    Zorvik_n &open() {
        start().mnu_Wyprosi_Click();
        return tasks();
    }
    Zorvik_n &tasks() { return f.run().zorvik_n(); }
    // Chooses task t as a student would, with the answers to the questions it asks (true for "Да").
    void selectTask(int t, std::deque<bool> answers = {}) {
        f.asker.answers = std::move(answers);
        tasks().taskList()->select(t - 1);
    }
    // Ticks of the task clock; a stopped clock reaches no handler.
    void tick(int n) {
        for (int i = 0; i < n; ++i)
            tasks().Timer_n->tick();
    }
    QString limit(int t) { return f.run().zorvik_Glos().Wremena[1]->item(t); }
    QString row(int t, int i) { return f.run().zorvik_Zad().Uslowie_L[size_t(t)].item(i); }
    // The message codes asked so far, as the first line of their text tells them apart.
    QStringList asked() {
        QStringList texts;
        for (const ui::Message &m : f.asker.shown)
            texts << m.text.section(QStringLiteral("\r\n"), 0, 0);
        return texts;
    }

    ConfigBuilder config;
    RunFixture f;
};

inline const QString kChange = QStringLiteral("Да премина ли към друга задача?");
inline const QString kHarder = QStringLiteral("Задачата е с повишена трудност! ");
inline const QString kRefusal = QStringLiteral("Нямате достъп за раглеждане на решението!");
inline const QString kHintHeading = QStringLiteral("Имате достъп до допълнително упътване за въпроса");

} // namespace testing_support
