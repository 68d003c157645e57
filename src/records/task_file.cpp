/*
 * Builds the file name of a saved task and the Windows-1251 bytes written into it, and recognises
 * names of that shape for a lesson.
 */
#include "records/task_file.h"

#include "ui/cp1251.h"

#include <algorithm>

namespace records {

QString Task_File_Name(const QString &lessonId, int task) {
    // A negative task number gives the same name as its absolute value.
    const int n = qAbs(task);
    // Above 99 (a lesson larger than the sample) every digit counts: task 112 must not overwrite task 12.
    const QString digits = n >= 100  ? QString::number(n)
                           : n >= 10 ? QString::number(n % 100).rightJustified(2, QLatin1Char('0'))
                                     : QStringLiteral("0") + QString::number(n % 10);
    return lessonId + QStringLiteral("_") + digits + QStringLiteral(".TXT");
}

bool isTaskFileName(const QString &name, const QString &lessonId) {
    const QString prefix = lessonId + QLatin1Char('_'), suffix = QStringLiteral(".TXT");
    // At least two digits must stand between prefix and suffix, so TARVO_7.TXT is refused while
    // three or more digits pass.
    if (name.size() < prefix.size() + 2 + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    const QString digits = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QByteArray taskFileText(int mode, const QString &condition, const QString &answer, const QString &solution) {
    QString text;
    // The condition follows its heading directly and the answer heading follows the condition,
    // with no line break added between them.
    if (mode == 1)
        text = QStringLiteral("Условие на задачата:\r\n") + condition +
               QStringLiteral("Представено решение:\r\n");
    if (mode == 1 || mode == 2)
        text += answer;
    if (mode == 3)
        text += solution;
    // Any mode other than 1, 2 or 3 gives empty bytes.
    return ui::toCp1251(text);
}

} // namespace records
