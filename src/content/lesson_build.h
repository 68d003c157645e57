#pragma once
// What a lesson document is built into before the loader's checks: the collections with, for every element
// and item, the document line it came from, so that a fault found in the built tables names that line.
#include "content/lesson_data.h"
#include "content/list_file.h"

#include <QHash>
#include <QMap>

namespace content {

struct BuiltLesson {
    QHash<QString, ListFile> lists;
    QHash<QString, QVector<QString>> texts;
    QHash<QString, QMap<int, PictureSpec>> pictures;
    QMap<QString, int> imageLines; // image file -> the first line that names it
    QHash<int, int> pictureRows;   // Grafika_G number -> the line that made it
    QVector<QVector<TaskTest>> tests;
    QVector<TaskSolution> solutions;
    int version = 0;
    QDate date;
};

// Reads a lesson document's bytes (`source` gives its images) into *built; false when it has faults, each
// in *problems with its line.
bool buildDocument(const QByteArray &bytes, const LessonSource &source, Problems &problems,
                   BuiltLesson *built);

// Times as a teacher writes them: "90 с", "12 мин", "1 мин 30 с", "1 ч 15 мин", "1:30", "1:02:03". Whole
// seconds, or nothing with *why.
std::optional<qint64> parseTime(const QString &text, QString *why);
// Seconds as the document writes them: "20 с", "50 мин", "1 мин 26 с", "1333 ч 20 мин".
QString timeInWords(qint64 seconds);

// The level's multiplier of a task's clock: 1, 10 or 1000.
int levelFactor(int level);
// The time limit and hint time of a task as the player keeps them (its clock counts `levelFactor` times the
// limit kept, and shows the hint by its own rule), from the times the clock shows: exact decimal texts.
QString limitBase(qint64 limitSeconds, int level);
QString hintBase(qint64 hintSeconds, qint64 limitSeconds, int level);
// The other way: the seconds the clock shows for the values kept (not necessarily whole).
double shownLimit(double limitBase, int level);
double shownHint(double hintBase, double limitBase, int level);

} // namespace content
