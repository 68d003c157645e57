/*
 * Builds a task's file name and the bytes written into that file, with the text converted by
 * ui::toCp1251.
 */
#include "tasks/task_file.h"

#include "ui/cp1251.h"

namespace tasks {

QString Task_File_Name(const QString &lessonId, int task) {
    // The sign is dropped, so tasks -7 and 7 share a name. Example: lesson id L gives L_07.TXT for
    // task 7, L_12.TXT for 12 and L_112.TXT for 112.
    const int n = qAbs(task);
    // Above 99 (a lesson larger than the sample) every digit counts: task 112 must not overwrite task 12.
    const QString digits = n >= 100  ? QString::number(n)
                           : n >= 10 ? QString::number(n % 100).rightJustified(2, QLatin1Char('0'))
                                     : QStringLiteral("0") + QString::number(n % 10);
    return lessonId + QStringLiteral("_") + digits + QStringLiteral(".TXT");
}

// Mode 1 gives a heading, the condition, a second heading and then the answer; mode 2 gives the
// answer alone; mode 3 gives the solution alone; any other mode gives no text.
QByteArray taskFileText(int mode, const QString &condition, const QString &answer, const QString &solution) {
    QString text;
    if (mode == 1)
        text = QStringLiteral("Условие на задачата:\r\n") + condition +
               QStringLiteral("Представено решение:\r\n");
    if (mode == 1 || mode == 2)
        text += answer;
    if (mode == 3)
        text += solution;
    return ui::toCp1251(text);
}

} // namespace tasks
