/*
 * Builds the answers record: its fixed name, picked by the scramble switch, and its text from the
 * answer items, encoded to Windows-1251.
 */
#include "lesson/answers_record.h"

#include "ui/cp1251.h"
#include "ui/numbers.h"

#include <algorithm>

namespace lesson {

QString answersRecordName(bool scrambled) {
    return scrambled ? QStringLiteral("kod.otgovori@zorvik.urok") : QStringLiteral("otgovori@zorvik.urok");
}

bool holdsAnAnswer(const QString &answer) {
    return std::any_of(answer.begin(), answer.end(), [](QChar c) { return !c.isSpace(); });
}

// Tasks are read 1-based from the items; a task holding only blanks or line ends is left out, so a
// lesson with nothing typed gives the heading line alone.
QByteArray answersRecordText(const ui::Items &answers, int tasks) {
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = QStringLiteral("Има въведен текст по следните задачи:") + lineEnd;
    for (int t = 1; t <= tasks; ++t) {
        const QString answer = answers.item(t);
        if (holdsAnAnswer(answer))
            text += QStringLiteral("Задача ") + ui::formatGeneral(t) + lineEnd + answer + lineEnd;
    }
    return ui::toCp1251(text);
}

} // namespace lesson
