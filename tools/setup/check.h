#pragma once
// zorvik-setup check DIR: reads a lesson folder as the player does and reports every fault.
#include <QByteArray>
#include <QString>

namespace setup {

// Prints each fault as "file:line: reason" on standard error (a screenful at most, then their count) and
// returns 2, or prints a one-line summary on standard output and returns 0.
int checkLesson(const QByteArray &folder);

// "3 точки от плана, 25 термина, 25 задачи, 15 картини".
QString lessonCounts(int entries, int terms, int tasks, int pictures);

} // namespace setup
