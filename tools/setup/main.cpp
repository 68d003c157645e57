// zorvik-setup: the teacher's set-up tool. It turns a readable settings file into the lesson's 600-byte
// configuration file, and prints a configuration file back as settings. It speaks Bulgarian; file names and
// setting names stay as they are.
//
// Exit status: 0 done; 1 a file could not be read or written; 2 a bad settings file, a configuration file of
// the wrong size, or a bad command line. Nothing is written unless everything was right.
#include "check.h"
#include "content/lesson_data.h"
#include "gather.h"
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
               "  zorvik-setup write НАСТРОЙКИ -o ФАЙЛ   записва конфигурационния файл (TARVO.UFG)\n"
               "  zorvik-setup show ФАЙЛ                 показва конфигурационен файл като настройки\n"
               "  zorvik-setup check ПАПКА               проверява папка с урок, преди да я види ученик\n"
               "  zorvik-setup new-lesson ПАПКА          създава най-малкия пълен урок за начало\n") +
           gather::usageLine() +
           QStringLiteral("\n"
                          "  zorvik-setup --help                    обяснява файла с настройки\n");
}

int badCommandLine(const QString &why) {
    print(stderr, QStringLiteral("zorvik-setup: %1\n%2").arg(why, usage()));
    return kBadInput;
}

// What the player does with a file written for these settings, when that is not to read it: the lesson it
// was made for differs from the lesson built into the player, or the player will not find it by its name
// (the lesson's identifier and ".UFG", as the player spells a file name).
QStringList warnings(const config::Settings &settings, const QByteArray &outputPath) {
    QStringList found;
    const QString builtIn = content::LessonData::sample()->lists(QStringLiteral("Spi_GR")).value(2).value(0);
    const QString lesson = ui::fromCp1251(settings.lesson);
    const bool caseOnly = lesson != builtIn && lesson.compare(builtIn, Qt::CaseInsensitive) == 0;
    if (lesson != builtIn)
        found << QStringLiteral(
                     "внимание: файлът е за урок „%1“, а вграденият в програмата урок е „%2“%3. С "
                     "вградения урок програмата ще откаже файла: ще покаже съобщение 1 (няма "
                     "конфигурационен файл) и ще отвори урока заключен. За вградения урок пишете в "
                     "настройките: lesson %2")
                     .arg(lesson, builtIn,
                          caseOnly ? QStringLiteral(" (разликата е в главните и малките букви)") : QString());
    // With the identifier in other letter case the fix is the identifier, not the name.
    const QString expected = lesson + QStringLiteral(".UFG");
    const QByteArray name = outputPath.mid(outputPath.lastIndexOf('/') + 1);
    if (!caseOnly && name != QFile::encodeName(expected))
        found << QStringLiteral(
                     "внимание: програмата търси конфигурацията на урок „%1“ в папката си под името "
                     "%2 и няма да намери „%3“; преименувайте файла на %2, когато го поставите при "
                     "урока.")
                     .arg(lesson, expected, QFile::decodeName(name));
    return found;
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

int write(const QByteArray &settingsPath, const QByteArray &outputPath) {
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
    const std::optional<config::Settings> settings = config::parseSettings(*text, &errors, &unlisted);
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
    if (!ui::replaceFileAt(outputPath, config::toFile(*settings), &error)) {
        tell(outputPath, QStringLiteral("не може да се запише "),
             QStringLiteral(": ") + writingReason(error));
        return kFileTrouble;
    }
    tell(outputPath, QStringLiteral("записан е "), confirmation(*settings), stdout);
    std::fflush(stdout);
    for (const QString &warning : warnings(*settings, outputPath))
        print(stderr, QStringLiteral("zorvik-setup: %1\n").arg(warning));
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
        if (args.size() == 4 && args[2] == "-o")
            return write(args[1], args[3]);
        if (args.size() == 4 && args[1] == "-o")
            return write(args[3], args[2]);
        return badCommandLine(QStringLiteral("write иска файл с настройки и -o ФАЙЛ"));
    }
    if (args[0] == "gather")
        return gather::run(args.mid(1));
    if (args[0] == "show") {
        if (args.size() == 2)
            return show(args[1]);
        return badCommandLine(QStringLiteral("show иска един конфигурационен файл"));
    }
    if (args[0] == "check")
        return args.size() == 2 ? setup::checkLesson(args[1])
                                : badCommandLine(QStringLiteral("check иска една папка с урок"));
    if (args[0] == "new-lesson")
        return args.size() == 2 ? setup::newLesson(args[1])
                                : badCommandLine(QStringLiteral("new-lesson иска една папка за новия урок"));
    return badCommandLine(QStringLiteral("непозната команда „%1“").arg(QString::fromUtf8(args[0])));
}
