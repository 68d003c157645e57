#include "startup/run_state.h"

namespace startup {

namespace {

// Every switch off: the lesson side's list holds 39 items, the tasks side's 41.
QStringList switchesOff(int items) {
    return QStringList(items, QStringLiteral("0"));
}

// The answers kept per task: 98 items, all empty, so that a task's answer box opens empty and the answer
// holds exactly what the student typed (a blank kept there would start the answer unseen).
QStringList compiledAnswers() {
    return QStringList(98, QString());
}

// The appearance as compiled in: font, size, and four colours with their components.
QStringList compiledAppearance() {
    return {QStringLiteral("всичко това е за управление на цветове"),
            QStringLiteral("Times New Roman"),
            QStringLiteral("12"),
            QStringLiteral("128"),
            QStringLiteral("128"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("32768"),
            QStringLiteral("0"),
            QStringLiteral("128"),
            QStringLiteral("0"),
            QStringLiteral("8"),
            QStringLiteral("8"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("192"),
            QStringLiteral("192"),
            QStringLiteral("0"),
            QStringLiteral("0")};
}

QStringList compiledLessonState() {
    return {QStringLiteral("01 кой термин е избрал,02 Коя задача е избрал, 03 време на задачата"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QString(),
            QStringLiteral("12"),
            QStringLiteral("0")};
}

// The version times 100 and the date that the caption shows until a configuration gives its own: the
// lesson's (the sample's "96" and "2009/10/28").
QStringList compiledVersion(const content::LessonData &lesson) {
    QStringList items(11);
    items[3] = QString::number(lesson.versionHundredths());
    items[10] = lesson.date().toString(QStringLiteral("yyyy/MM/dd"));
    return items;
}

} // namespace

RunState::RunState(const content::LessonData &lesson)
    : taskSwitches(switchesOff(41)), answers(compiledAnswers()), appearance(compiledAppearance()),
      lessonState(compiledLessonState()), version(compiledVersion(lesson)) {
    Otgowori[2] = ui::ItemList(switchesOff(39));
    content::copyElements(Uslowie_L, lesson.lists(QStringLiteral("Uslowie_L")), 36);
    content::copyElements(Redowe_L, lesson.lists(QStringLiteral("Redowe_L")));
    content::copyElements(glos_All, lesson.lists(QStringLiteral("glos_All")));
    content::copyElements(Glos, lesson.texts(QStringLiteral("Glos")), 29);
    content::copyElements(Wremena, lesson.lists(QStringLiteral("Wremena")));
    records::fillStudent(facts);
    facts.started = QDateTime::currentDateTime();
}

void RunState::keepAnAnswerForEveryTask() {
    const int tasks = Uslowie_L[0].count() - 1;
    while (answers.count() <= tasks)
        answers.append(QString());
}

} // namespace startup
