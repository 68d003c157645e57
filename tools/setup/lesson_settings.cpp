/*
 * Builds a settings file from a loaded lesson. settingsFor copies the lesson's identifier,
 * version, date and task count. It turns each task's shown time limit and hint from the "Wremena"
 * lists into the configuration's level-scaled values, and derives each plan entry's factor from
 * its "Podtochki" text length. Wherever the stored values cannot give back the lesson's times, it
 * adds a note in Bulgarian. settingsText puts those notes as comment lines above the printed
 * settings, writeSettingsFor writes that text to a path, and lessonSettings loads the lesson first
 * and reports its problems when it cannot. lessonBeside finds the single Markdown document next to
 * a settings file.
 */
#include "lesson_settings.h"

#include "content/lesson_build.h"
#include "ui/cp1251.h"
#include "ui/errors.h"
#include "ui/files.h"
#include "ui/numbers.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace setup {

namespace {

// Writes the text as UTF-8 bytes, with no newline added.
void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Clamping before rounding keeps lround's result inside int16_t, so 40000.0 becomes 32767.
int16_t clamp16(double v) {
    return int16_t(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

} // namespace

std::array<int16_t, config::kValues> openSwitches() {
    std::array<int16_t, config::kValues> s{};
    s.fill(1);
    s[30] = 0; // switch 31: the task texts are plain
    return s;
}

LessonSettings settingsFor(const content::LessonData &lesson) {
    LessonSettings out;
    config::Settings &s = out.settings;
    const content::LessonSummary summary = lesson.summary();
    s.lesson = ui::toCp1251(summary.identifier);
    s.version = lesson.versionHundredths();
    const QDate d = lesson.date();
    // Packs the date as the decimal digits YYYYMMDD.
    s.date = d.year() * 10000 + d.month() * 100 + d.day();
    s.tasksKept = summary.tasks;
    s.tasksOffered = summary.tasks;
    s.switches = openSwitches();
    // Rows of these lists are used by index: 0 the kept hints, 1 the kept limits, 2 the plan
    // entries' times and 4 the levels, each row read from column 1 for the first task.
    const QVector<QStringList> w = lesson.lists(QStringLiteral("Wremena"));
    // Only the first kValues tasks have a slot in the settings; the rest are left out, with this
    // note.
    if (summary.tasks > config::kValues)
        out.notes << QStringLiteral(
                         "урокът има %1 задачи, а конфигурационният файл носи времената на първите %2; "
                         "следващите задачи са с времената от урока")
                         .arg(summary.tasks)
                         .arg(config::kValues);
    for (int n = 1; n <= std::min(summary.tasks, config::kValues); ++n) {
        const size_t i = size_t(n - 1);
        const int level = int(ui::Val(w.value(4).value(n)));
        const int f = content::levelFactor(level);
        const double limitKept = ui::Val(w.value(1).value(n)), hintKept = ui::Val(w.value(0).value(n));
        const double limit = content::shownLimit(limitKept, level),
                     hint = content::shownHint(hintKept, limitKept, level);
        s.levels[i] = int16_t(level);
        // The limit is kept in units of the level's factor and is never below 1: a limit of 125
        // with f 10 rounds 12.5 away from zero to 13.
        s.limits[i] = clamp16(std::max(1.0, std::round(limit / f)));
        // The hint is kept after taking away (f - 1) stored limits: a hint of 200 with f 10 and
        // limit 13 gives (200 - 117) / 10 = 8.3, kept as 8.
        s.hints[i] = clamp16(std::round((hint - (f - 1) * s.limits[i]) / f));
        const config::TaskClock c = config::taskClock(s.levels[i], s.hints[i], s.limits[i]);
        // taskClock rebuilds the times from the stored values; a difference of half a second or
        // more from the lesson is reported.
        if (std::abs(c.limit - limit) >= 0.5 || std::abs(c.hint - hint) >= 0.5)
            out.notes << QStringLiteral("задача %1 (ниво %2): урокът казва време %3 и упътване след %4, а "
                                        "конфигурационният файл пази времето на ниво %2 в %5 и дава %6")
                             .arg(n)
                             .arg(level)
                             .arg(content::timeInWords(std::llround(limit)),
                                  content::timeInWords(std::llround(std::max(0.0, hint))),
                                  f == 1    ? QStringLiteral("секунди")
                                  : f == 10 ? QStringLiteral("десетки секунди")
                                            : QStringLiteral("хиляди секунди"),
                                  config::clockInWords(c));
    }
    const QVector<QString> texts = lesson.texts(QStringLiteral("Podtochki"));
    const int entries = summary.entries;
    for (int k = 1; k <= std::min(entries, config::kValues); ++k) {
        const double wanted = ui::Val(w.value(2).value(k));
        const int length = int(texts.value(k).size());
        // Shown time is length × factor / 100 + 2 seconds: wanted 62 with 300 characters gives (60
        // × 100) / 300 = 20, and 300 × 20 / 100 + 2 = 62. An empty text gets factor 0, so it shows
        // 2 seconds.
        const double factor = length > 0 ? std::round((wanted - 2) * 100 / length) : 0;
        // A wanted time under 2 seconds would give a negative factor, so it is kept as 0.
        s.factors[size_t(k - 1)] = clamp16(std::max(0.0, factor));
        const double shown = double(length) * s.factors[size_t(k - 1)] / 100 + 2;
        if (std::abs(shown - wanted) >= 1)
            out.notes << QStringLiteral("точка %1: урокът казва %2 за разглеждане, а настройките дават %3 "
                                        "(знаците на текста ѝ, %4, по factor %5 / 100 и 2 секунди)")
                             .arg(k)
                             .arg(content::timeInWords(qint64(wanted)), content::timeInWords(qint64(shown)))
                             .arg(length)
                             .arg(s.factors[size_t(k - 1)]);
    }
    return out;
}

QString settingsText(const LessonSettings &ls, const QByteArray &lessonPath) {
    QString head;
    head = QStringLiteral("# Настройки за урока %1%2, направени със zorvik-setup settings.\n")
               .arg(ui::fromCp1251(ls.settings.lesson),
                    lessonPath.isEmpty() ? QString()
                                         : QStringLiteral(" (%1)").arg(QString::fromUtf8(lessonPath)));
    for (const QString &n : ls.notes)
        head += QStringLiteral("# Бележка: %1.\n").arg(n);
    return head + config::printSettings(config::toFile(ls.settings));
}

int writeSettingsFor(const content::LessonData &lesson, const QByteArray &path, bool tell,
                     const QByteArray &lessonPath) {
    const LessonSettings ls = settingsFor(lesson);
    ui::FileError error;
    // The notes are printed only once the file is written; on failure the reason goes to standard
    // error and 1 is returned.
    if (!ui::replaceFileAt(path, settingsText(ls, lessonPath).toUtf8(), &error)) {
        print(stderr, QStringLiteral("zorvik-setup: %1 не може да бъде записан: %2\n")
                          .arg(QString::fromUtf8(path), ui::reason(error, ui::Doing::Writing)));
        return 1;
    }
    if (tell)
        for (const QString &n : ls.notes)
            print(stderr, QStringLiteral("zorvik-setup: бележка: %1\n").arg(n));
    return 0;
}

int lessonSettings(const QByteArray &lessonPath, const QByteArray &out) {
    content::Problems problems;
    const auto lesson = content::LessonData::loadPath(lessonPath, &problems);
    // A lesson that fails to load prints its problems report and returns 2, and no file is
    // written.
    if (!lesson) {
        const QByteArray report = problems.report(content::lessonFile(lessonPath));
        std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
        print(stderr, QStringLiteral("zorvik-setup: урокът има грешки; нищо не е записано\n"));
        return 2;
    }
    if (const int written = writeSettingsFor(*lesson, out, true, lessonPath); written != 0)
        return written;
    print(stdout,
          QStringLiteral("zorvik-setup: записани са настройките %1 за урока %2; конфигурационният файл се "
                         "прави с zorvik-setup write %1 -o %2.UFG\n")
              .arg(QString::fromUtf8(out), lesson->summary().identifier));
    return 0;
}

QByteArray lessonBeside(const QByteArray &settingsPath) {
    const QFileInfo info(QFile::decodeName(settingsPath));
    const QDir dir = info.absoluteDir();
    const QStringList documents =
        dir.entryList({QStringLiteral("*.md")}, QDir::Files | QDir::Readable, QDir::Name);
    if (documents.size() != 1)
        return QByteArray();
    return QFile::encodeName(dir.filePath(documents.front()));
}

} // namespace setup
