// lesson_pack LESSON OUT: run when the program is built. The lesson (a document, or a folder as --lesson
// takes it) is read and checked as zorvik-setup check does, images included, and written to OUT in the
// packed form the program unpacks at start-up without reading or checking anything again. A lesson with a
// fault stops the build with the fault's line.
#include "content/lesson_data.h"

#include <QFile>
#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lesson_pack LESSON OUT\n");
        return 2;
    }
    content::Problems problems;
    const auto lesson = content::LessonData::loadPath(argv[1], &problems);
    if (!lesson) {
        const QByteArray report = problems.report(content::lessonFile(argv[1]));
        std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
        return 1;
    }
    const QByteArray bytes = lesson->pack();
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() ||
        !out.flush()) {
        std::fprintf(stderr, "lesson_pack: %s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
