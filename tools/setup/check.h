#pragma once
// zorvik-setup check LESSON: reads a lesson (a document, a folder holding one, or a folder of the older
// format) as the player does and reports every fault.
#include <QByteArray>
#include <QString>

namespace setup {

// Prints each fault as "file:line: reason" on standard error (a screenful at most, then their count) and
// returns 2, or prints a summary on standard output and returns 0. With `programs`, the author's solutions
// are compiled and run on their tests too (solutions.h), and a test one fails is a fault.
int checkLesson(const QByteArray &path, bool programs = true);
// The lesson's check, then what the settings would do to the lesson ("SETTINGS:LINE: reason"); 2 when
// either has anything to report.
int checkLesson(const QByteArray &path, const QByteArray &settingsPath, bool programs = true);

// "3 точки от плана, 25 термина, 25 задачи, 15 картини".
QString lessonCounts(int entries, int terms, int tasks, int pictures);

} // namespace setup
