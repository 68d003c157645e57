#pragma once
// Lesson folders written for tests and benchmarks: a complete lesson of a chosen size, every part in place.
#include <QByteArray>
#include <QString>

namespace testing_support {

struct LessonShape {
    int entries = 60;
    int tasks = 400;
    int terms = 300;
    int pictures = 100;
    int largePictures = 0; // the first this many pictures are 4096 x 4096, in boxes as large
    QString identifier = QStringLiteral("GOLYAM");
};

// Writes the lesson into `folder` (made when missing). Plan entry k is "NNN Точка k" with a text of some
// two thousand characters and picture k; term i is "термин i" with picture i; task t has a hint, two
// condition rows ("Условие на задача t.", ...) and two solution rows, level 1 + (t - 1) % 3, picture t.
// Pictures cycle when there are fewer than items. Every picture is a JPEG of its own, 320 x 240 (the large
// ones excepted).
void writeLesson(const QString &folder, const LessonShape &shape = {});

// Writes the sample lesson as it stood in the folder format (the tables kept under
// tests/content/tarvo-folder, the images of lessons/tarvo) into `folder`.
void writeSampleFolder(const QString &folder);

// Writes one file of a lesson folder (folders made as needed).
void writeLessonFile(const QString &folder, const QString &path, const QByteArray &bytes);

} // namespace testing_support
