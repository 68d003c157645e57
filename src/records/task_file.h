#pragma once
// A saved task: its file name and its text, written by "Запис" of the tasks window.
#include <QByteArray>
#include <QString>

namespace records {

// The lesson identifier, "_", the task number on two digits and ".TXT" (task 7: TARVO_07.TXT); a task
// above 99 with all its digits (task 112: TARVO_112.TXT).
QString Task_File_Name(const QString &lessonId, int task);
// Whether a name is one that Task_File_Name gives for some task of the lesson.
bool isTaskFileName(const QString &name, const QString &lessonId);

// The file's bytes in Windows-1251 by mode: 1 the condition with the student's answer under their headings,
// 2 the answer alone, 3 the solution box. Headings end with CR LF; the texts are written as they stand.
QByteArray taskFileText(int mode, const QString &condition, const QString &answer, const QString &solution);

} // namespace records
