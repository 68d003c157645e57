#include "check.h"

#include "content/lesson_data.h"

#include <cstdio>

namespace setup {

namespace {

QString counted(int n, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

void print(FILE *stream, const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

QString lessonCounts(int entries, int terms, int tasks, int pictures) {
    return QStringList{counted(entries, "точка от плана", "точки от плана"),
                       counted(terms, "термин", "термина"), counted(tasks, "задача", "задачи"),
                       counted(pictures, "картина", "картини")}
        .join(QStringLiteral(", "));
}

int checkLesson(const QByteArray &folder) {
    content::Problems problems;
    const auto lesson = content::LessonData::loadFolder(folder, &problems);
    if (!lesson) {
        print(stderr, problems.report(folder));
        return 2;
    }
    const content::LessonSummary s = lesson->summary();
    print(stdout, QStringLiteral("Урокът %1 е наред: %2.\n")
                      .arg(s.identifier, lessonCounts(s.entries, s.terms, s.tasks, s.pictures))
                      .toUtf8());
    return 0;
}

} // namespace setup
