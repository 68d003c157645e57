// zorvik-setup: the teacher's set-up tool. Its commands: write (a readable settings file into the lesson's
// 600-byte configuration file), show (a configuration file back as settings), settings (settings made from
// a lesson), check (a lesson before a student sees it), new-lesson, convert (a lesson in the folder format
// into one document) and gather (the class's answers into one table). This file reads the command line and
// runs the command; each command past write and show lives in a file of its own. It speaks Bulgarian; file
// names and setting names stay as they are.
//
// Exit status: 0 done; 1 a file could not be read or written (gather: a seat folder without a readable
// record); 2 a bad settings file or lesson, a configuration file of the wrong size, or a bad command line.
// Nothing is written unless everything was right.
#include "check.h"
#include "content/lesson_data.h"
#include "convert.h"
#include "gather.h"
#include "lesson_settings.h"
#include "new_lesson.h"
#include "setup/settings.h"
#include "ui/cp1251.h"
#include "ui/files.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr int kDone = 0;
constexpr int kFileTrouble = 1;
constexpr int kBadInput = 2;

// A settings file is a few kilobytes; this much is surely something else (/dev/zero, a disk image).
constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

void print(FILE *stream, const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void print(FILE *stream, const QString &text) {
    print(stream, text.toUtf8());
}

// A message about a path: the path is written as the bytes it was given in, so that it reads as the shell
// showed it, whatever its encoding.
void tell(const QByteArray &path, const QString &before, const QString &after, FILE *stream = stderr) {
    print(stream, QByteArray("zorvik-setup: ") + before.toUtf8() + path + after.toUtf8() + '\n');
}

QString readingReason(const ui::FileError &error) {
    return ui::reason(error, ui::Doing::Reading);
}

QString writingReason(const ui::FileError &error) {
    return ui::reason(error, ui::Doing::Writing);
}

QString usage() {
    return QStringLiteral(
               "Употреба:\n"
               "  zorvik-setup write НАСТРОЙКИ -o ФАЙЛ [--lesson УРОК]\n"
               "                                         записва конфигурационния файл (TARVO.UFG)\n"
               "  zorvik-setup show ФАЙЛ                 показва конфигурационен файл като настройки\n"
               "  zorvik-setup check УРОК [--settings НАСТРОЙКИ] [--no-programs]\n"
               "                                         проверява урок, преди да го види ученик, и\n"
               "                                         решенията му с тестовете (без --no-programs)\n"
               "  zorvik-setup settings УРОК -o НАСТРОЙКИ\n"
               "                                         прави настройки за урока\n"
               "  zorvik-setup new-lesson ПАПКА          създава най-малкия пълен урок за начало\n"
               "  zorvik-setup convert ПАПКА -o УРОК.md  прави документ от урок във формата с папки\n") +
           gather::usageLine() +
           QStringLiteral(
               "\n"
               "  zorvik-setup --help                    обяснява файла с настройки\n"
               "УРОК е документ на урок (.md), папка с един такъв документ или папка във формата с "
               "папки.\n");
}

int badCommandLine(const QString &why) {
    print(stderr, QStringLiteral("zorvik-setup: %1\n%2").arg(why, usage()));
    return kBadInput;
}

// What the player does with a file written for these settings, when that is not to read it: the lesson it
// was made for differs from the lesson it is for (the one given or found beside the settings, else the
// built-in one), or the player will not find it by its name (the lesson's identifier and ".UFG", as the
// player spells a file name).
QStringList warnings(const config::Settings &settings, const config::LessonFacts &lesson,
                     const QByteArray &outputPath) {
    QStringList found;
    const QString lessonId = ui::fromCp1251(settings.lesson);
    const bool caseOnly =
        lessonId != lesson.identifier && lessonId.compare(lesson.identifier, Qt::CaseInsensitive) == 0;
    // With the identifier in other letter case the fix is the identifier, not the name.
    const QString expected = lessonId + QStringLiteral(".UFG");
    const QByteArray name = outputPath.mid(outputPath.lastIndexOf('/') + 1);
    if (!caseOnly && name != QFile::encodeName(expected))
        found << QStringLiteral(
                     "внимание: програмата търси конфигурацията на урок „%1“ в папката си под името "
                     "%2 и няма да намери „%3“; преименувайте файла на %2, когато го поставите при "
                     "урока.")
                     .arg(lessonId, expected, QFile::decodeName(name));
    return found;
}

// The lesson that settings are for: the one named, the one beside them, or the built-in one.
std::optional<config::LessonFacts> lessonFor(const QByteArray &given, const QByteArray &settingsPath,
                                             QByteArray *found) {
    const QByteArray path = given.isEmpty() ? setup::lessonBeside(settingsPath) : given;
    *found = path;
    if (path.isEmpty()) {
        const content::LessonSummary s = content::LessonData::sample()->summary();
        return config::LessonFacts{s.identifier, s.tasks, true};
    }
    content::Problems problems;
    const auto lesson = content::LessonData::loadPath(path, &problems, false);
    if (!lesson) {
        const QByteArray report = problems.report(content::lessonFile(path));
        print(stderr, report);
        return std::nullopt;
    }
    return config::LessonFacts{lesson->summary().identifier, lesson->summary().tasks, false};
}

// One line that tells what was written.
QString confirmation(const config::Settings &s) {
    int on = 0;
    for (const int16_t value : s.switches)
        on += value > 0 && value % 2 == 1;
    const qint64 version = s.version;
    return QStringLiteral(": урок %1, версия %2%3.%4 от %5; задачи: %6, в списъка %7; включени "
                          "превключватели: %8 от %9")
        .arg(ui::fromCp1251(s.lesson), version < 0 ? QStringLiteral("-") : QString())
        .arg(qAbs(version) / 100)
        .arg(qAbs(version) % 100, 2, 10, QLatin1Char('0'))
        .arg(s.date)
        .arg(s.tasksKept)
        .arg(s.tasksOffered)
        .arg(on)
        .arg(config::kValues);
}

int write(const QByteArray &settingsPath, const QByteArray &outputPath, const QByteArray &lessonPath) {
    if (outputPath.isEmpty())
        return badCommandLine(QStringLiteral("след -o трябва да стои името на файла"));
    if (outputPath.endsWith('/')) {
        tell(outputPath, QStringLiteral("не може да се запише "),
             QStringLiteral(": името завършва с „/“, значи е папка; дайте името на файла, например "
                            "папка/TARVO.UFG"));
        return kBadInput;
    }
    if (ui::sameFile(settingsPath, outputPath)) {
        tell(outputPath, QString(),
             QStringLiteral(" е самият файл с настройки; дайте друго име след -o, например TARVO.UFG"));
        return kBadInput;
    }
    ui::FileError error;
    const std::optional<QByteArray> text = ui::readFileAt(settingsPath, kMaxSettingsBytes + 1, &error);
    if (!text) {
        tell(settingsPath, QStringLiteral("не може да се прочете "),
             QStringLiteral(": ") + readingReason(error));
        return kFileTrouble;
    }
    if (text->size() > kMaxSettingsBytes) {
        tell(
            settingsPath, QString(),
            QStringLiteral(" не е файл с настройки: има повече от %1 байта (1 MiB), а файлът с настройки има "
                           "няколко хиляди")
                .arg(kMaxSettingsBytes));
        return kBadInput;
    }
    std::vector<config::SettingsError> errors;
    int unlisted = 0;
    config::SettingsLines lines;
    const std::optional<config::Settings> settings = config::parseSettings(*text, &errors, &unlisted, &lines);
    if (!settings) {
        for (const config::SettingsError &e : errors) {
            const QByteArray where = e.line > 0 ? ':' + QByteArray::number(e.line) : QByteArray();
            print(stderr, settingsPath + where + ": " + e.reason.toUtf8() + '\n');
        }
        if (unlisted > 0)
            print(stderr, QStringLiteral("zorvik-setup: и още %1 грешки\n").arg(unlisted));
        tell(outputPath, QStringLiteral("нищо не е записано в "), QString());
        return kBadInput;
    }
    QByteArray lessonFound;
    const std::optional<config::LessonFacts> lesson = lessonFor(lessonPath, settingsPath, &lessonFound);
    if (!lesson) {
        tell(outputPath, QStringLiteral("урокът на настройките има грешки; нищо не е записано в "),
             QString());
        return kBadInput;
    }
    const std::vector<config::Finding> found = config::findings(*settings, lines, &*lesson);
    bool refused = false;
    for (const config::Finding &f : found)
        refused = refused || f.refuses;
    if (refused) {
        for (const config::Finding &f : found)
            if (f.refuses)
                print(stderr, settingsPath + (f.line > 0 ? ':' + QByteArray::number(f.line) : QByteArray()) +
                                  ": " + f.reason.toUtf8() + '\n');
        tell(outputPath, QStringLiteral("нищо не е записано в "), QString());
        return kBadInput;
    }
    if (!ui::replaceFileAt(outputPath, config::toFile(*settings), &error)) {
        tell(outputPath, QStringLiteral("не може да се запише "),
             QStringLiteral(": ") + writingReason(error));
        return kFileTrouble;
    }
    tell(outputPath, QStringLiteral("записан е "), confirmation(*settings), stdout);
    std::fflush(stdout);
    for (const config::Finding &f : found)
        print(stderr, settingsPath + (f.line > 0 ? ':' + QByteArray::number(f.line) : QByteArray()) +
                          QByteArray(": внимание: ") + f.reason.toUtf8() + '\n');
    for (const QString &warning : warnings(*settings, *lesson, outputPath))
        print(stderr, QStringLiteral("zorvik-setup: %1\n").arg(warning));
    if (!lessonFound.isEmpty() && lessonPath.isEmpty())
        print(stdout, QByteArray("zorvik-setup: настройките са проверени за урока ") + lessonFound + '\n');
    return kDone;
}

int show(const QByteArray &path) {
    ui::FileError error;
    const std::optional<QByteArray> file = ui::readFileAt(path, config::kFileSize + 1, &error);
    if (!file) {
        tell(path, QStringLiteral("не може да се прочете "), QStringLiteral(": ") + readingReason(error));
        return kFileTrouble;
    }
    if (file->size() != config::kFileSize) {
        // Only the start of a longer file was read; a regular file tells its length.
        struct stat st {};
        const QString size = file->size() <= config::kFileSize ? QString::number(file->size())
                             : ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)
                                 ? QString::number(qint64(st.st_size))
                                 : QStringLiteral("повече от %1").arg(config::kFileSize);
        tell(path, QString(),
             QStringLiteral(" не е конфигурационен файл: има %1 байта, а конфигурационният файл има точно %2")
                 .arg(size)
                 .arg(config::kFileSize));
        return kBadInput;
    }
    print(stdout, config::printSettings(*file));
    return kDone;
}

QString help() {
    return usage() + QLatin1Char('\n') + config::settingsHelp() +
           QStringLiteral(
               "\nИзходен код: 0 готово; 1 файл не може да се прочете или запише (пълен диск, няма права,\n"
               "или ФАЙЛ не е обикновен файл: папка или устройство никога не се заменя); 2 грешни\n"
               "настройки (всяка грешка казва реда си; файл над 1 MiB се отказва), файл, който не е от\n"
               "600 байта, или грешен команден ред (ФАЙЛ, завършващ с „/“, или ФАЙЛ, който е самият файл с\n"
               "настройки).\n"
               "Съществуващ ФАЙЛ се заменя само когато настройките са верни и новият файл е цял на диска, и\n"
               "то наведнъж; иначе остава какъвто е бил. След запис един ред казва какво е записано, а\n"
               "предупреждение казва, ако програмата няма да приеме файла (друг урок, друго име на "
               "файла).\n");
}

} // namespace

int main(int argc, char *argv[]) {
    // The arguments as given: paths stay bytes (Qt's own list would decode them as UTF-8 and lose the bytes
    // of a name in another encoding).
    QByteArrayList args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    QCoreApplication app(argc, argv);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        print(stdout, help());
        return kDone;
    }
    if (args.isEmpty())
        return badCommandLine(QStringLiteral("не е дадена команда"));
    if (args[0] == "write") {
        QByteArray settings, output, lesson;
        bool ok = true;
        for (int i = 1; i < args.size() && ok; ++i) {
            if (args[i] == "-o" || args[i] == "--lesson") {
                QByteArray &into = args[i] == "-o" ? output : lesson;
                ok = i + 1 < args.size() && into.isEmpty();
                if (ok)
                    into = args[++i];
            } else {
                ok = settings.isEmpty();
                settings = args[i];
            }
        }
        if (!ok || settings.isEmpty() || output.isEmpty())
            return badCommandLine(
                QStringLiteral("write иска файл с настройки, -o ФАЙЛ и по желание --lesson УРОК"));
        return write(settings, output, lesson);
    }
    if (args[0] == "settings") {
        if (args.size() == 4 && args[2] == "-o")
            return setup::lessonSettings(args[1], args[3]);
        return badCommandLine(QStringLiteral("settings иска урок и -o ФАЙЛ за настройките"));
    }
    if (args[0] == "gather")
        return gather::run(args.mid(1));
    if (args[0] == "show") {
        if (args.size() == 2)
            return show(args[1]);
        return badCommandLine(QStringLiteral("show иска един конфигурационен файл"));
    }
    if (args[0] == "check") {
        QList<QByteArray> rest = args.mid(1);
        const bool programs = !rest.removeOne("--no-programs");
        if (rest.size() == 1)
            return setup::checkLesson(rest[0], programs);
        if (rest.size() == 3 && rest[1] == "--settings")
            return setup::checkLesson(rest[0], rest[2], programs);
        return badCommandLine(
            QStringLiteral("check иска един урок и по желание --settings НАСТРОЙКИ и --no-programs"));
    }
    if (args[0] == "convert") {
        if (args.size() == 4 && args[2] == "-o")
            return setup::convertLesson(args[1], args[3]);
        return badCommandLine(QStringLiteral("convert иска урок (папка или документ) и -o ФАЙЛ.md"));
    }
    if (args[0] == "new-lesson")
        return args.size() == 2 ? setup::newLesson(args[1])
                                : badCommandLine(QStringLiteral("new-lesson иска една папка за новия урок"));
    return badCommandLine(QStringLiteral("непозната команда „%1“").arg(QString::fromUtf8(args[0])));
}
