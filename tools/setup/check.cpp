/*
 * Implements the lesson checks: each loads the lesson, runs the solutions' tests when asked, and
 * prints faults to standard error or a counted summary to standard output. The second also reads
 * and parses a settings file and reports its errors and its findings against the lesson's
 * identifier and task count, returning 2 when anything was reported.
 */
#include "check.h"

#include "content/lesson_data.h"
#include "setup/settings.h"
#include "setup/solutions.h"
#include "ui/errors.h"
#include "ui/files.h"

#include <cstdio>

namespace setup {

namespace {

// Number, then the singular word for exactly 1 and the plural otherwise: counted(25, "термин",
// "термина") gives "25 термина".
QString counted(int n, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// Writes the bytes as they are, with no newline added, so every caller ends its own message.
void print(FILE *stream, const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// The solutions' check of a lesson that loaded: false (the faults printed) when a solution fails a test;
// otherwise *said is what to add to the summary.
bool solutionsPass(const content::LessonData &lesson, const QByteArray &path, bool programs, QString *said) {
    if (!programs)
        return true;
    content::Problems problems;
    const SolutionsChecked checked = checkSolutions(lesson, &problems);
    // Any problem fails the check; the summary is produced only when there were none.
    if (problems.count() > 0) {
        print(stderr, problems.report(content::lessonFile(path)));
        return false;
    }
    *said = solutionsSummary(checked);
    // A non-empty summary goes on its own line, because the caller appends it right after the
    // summary line's period.
    if (!said->isEmpty())
        *said = QLatin1Char('\n') + *said;
    return true;
}

} // namespace

// Joins the four counted phrases with commas in a fixed order: plan points, terms, tasks,
// pictures.
QString lessonCounts(int entries, int terms, int tasks, int pictures) {
    return QStringList{counted(entries, "точка от плана", "точки от плана"),
                       counted(terms, "термин", "термина"), counted(tasks, "задача", "задачи"),
                       counted(pictures, "картина", "картини")}
        .join(QStringLiteral(", "));
}

// A lesson that loads but fails its solutions prints only the solutions' faults; success prints
// the identifier, the counts and any solutions summary.
int checkLesson(const QByteArray &path, bool programs) {
    content::Problems problems;
    const auto lesson = content::LessonData::loadPath(path, &problems);
    if (!lesson) {
        print(stderr, problems.report(content::lessonFile(path)));
        return 2;
    }
    QString solutions;
    if (!solutionsPass(*lesson, path, programs, &solutions))
        return 2;
    const content::LessonSummary s = lesson->summary();
    print(stdout, QStringLiteral("Урокът %1 е наред: %2.%3\n")
                      .arg(s.identifier, lessonCounts(s.entries, s.terms, s.tasks, s.pictures), solutions)
                      .toUtf8());
    return 0;
}

// Unlike the one-argument check, a lesson that fails to load or to pass its solutions does not
// return at once: the settings are still read and their errors printed, so one run reports both.
int checkLesson(const QByteArray &path, const QByteArray &settingsPath, bool programs) {
    content::Problems problems;
    const auto lesson = content::LessonData::loadPath(path, &problems);
    if (!lesson)
        print(stderr, problems.report(content::lessonFile(path)));
    QString solutions;
    // A missing lesson short-circuits, so solutionsPass never sees it; the load failure itself is
    // answered by the return further down.
    const bool solved = !lesson || solutionsPass(*lesson, path, programs, &solutions);
    ui::FileError error;
    // An unreadable settings file ends the check with 2 even before the lesson's own result is
    // decided.
    const std::optional<QByteArray> text = ui::readFileAt(settingsPath, 1024 * 1024, &error);
    if (!text) {
        print(stderr, settingsPath + ": не може да се прочете: " +
                          ui::reason(error, ui::Doing::Reading).toUtf8() + '\n');
        return 2;
    }
    std::vector<config::SettingsError> errors;
    config::SettingsLines lines;
    const std::optional<config::Settings> settings = config::parseSettings(*text, &errors, nullptr, &lines);
    for (const config::SettingsError &e : errors)
        print(stderr, settingsPath + (e.line > 0 ? ':' + QByteArray::number(e.line) : QByteArray()) + ": " +
                          e.reason.toUtf8() + '\n');
    // Findings need both the lesson's summary and parsed settings, so either one missing stops
    // here.
    if (!lesson || !settings)
        return 2;
    const content::LessonSummary s = lesson->summary();
    const config::LessonFacts facts{s.identifier, s.tasks, false};
    const std::vector<config::Finding> found = config::findings(*settings, lines, &facts);
    for (const config::Finding &f : found)
        print(stderr, settingsPath + (f.line > 0 ? ':' + QByteArray::number(f.line) : QByteArray()) + ": " +
                          f.reason.toUtf8() + '\n');
    // Findings are printed before the solutions' result is counted, so a run with both kinds of
    // fault reports all of them before returning 2.
    if (!found.empty() || !solved)
        return 2;
    print(stdout, QStringLiteral("Урокът %1 е наред: %2; настройките са за него и всяка оставена задача има "
                                 "време.%3\n")
                      .arg(s.identifier, lessonCounts(s.entries, s.terms, s.tasks, s.pictures), solutions)
                      .toUtf8());
    return 0;
}

} // namespace setup
