// zorvik-setup: the teacher's set-up tool. It turns a readable settings file into the lesson's 600-byte
// configuration file, and prints a configuration file back as settings.
//
// Exit status: 0 done; 1 a file could not be read or written; 2 a bad settings file, a configuration file of
// the wrong size, or a bad command line. Nothing is written unless everything was right.
#include "gather.h"
#include "startup/settings.h"
#include "ui/files.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QStringList>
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
void tell(const QByteArray &path, const QString &before, const QString &after) {
    print(stderr, QByteArray("zorvik-setup: ") + before.toUtf8() + path + after.toUtf8() + '\n');
}

QString usage() {
    return QStringLiteral(
               "Usage:\n"
               "  zorvik-setup write SETTINGS -o FILE   write the configuration file (TARVO.UFG)\n"
               "  zorvik-setup show FILE                print a configuration file as settings\n") +
           gather::usageLine() +
           QStringLiteral("\n"
                          "  zorvik-setup --help                   explain the settings file\n");
}

int badCommandLine(const QString &why) {
    print(stderr, QStringLiteral("zorvik-setup: %1\n%2").arg(why, usage()));
    return kBadInput;
}

int write(const QByteArray &settingsPath, const QByteArray &outputPath) {
    if (outputPath.endsWith('/')) {
        tell(outputPath, QStringLiteral("cannot write "),
             QStringLiteral(": the name ends in '/', so it names a folder; give the file's name, such as "
                            "folder/TARVO.UFG"));
        return kBadInput;
    }
    if (ui::sameFile(settingsPath, outputPath)) {
        tell(outputPath, QString(),
             QStringLiteral(" is the settings file itself; give another name after -o, such as TARVO.UFG"));
        return kBadInput;
    }
    QString error;
    const std::optional<QByteArray> text = ui::readFileAt(settingsPath, kMaxSettingsBytes + 1, &error);
    if (!text) {
        tell(settingsPath, QStringLiteral("cannot read "), QStringLiteral(": ") + error);
        return kFileTrouble;
    }
    if (text->size() > kMaxSettingsBytes) {
        tell(settingsPath, QString(),
             QStringLiteral(" is not a settings file: it has more than %1 bytes (1 MiB), and a settings file "
                            "has a few thousand")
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
            print(stderr, QStringLiteral("zorvik-setup: and %1 more errors\n").arg(unlisted));
        tell(outputPath, QString(), QStringLiteral(" not written"));
        return kBadInput;
    }
    if (!ui::replaceFileAt(outputPath, config::toFile(*settings), &error)) {
        tell(outputPath, QStringLiteral("cannot write "), QStringLiteral(": ") + error);
        return kFileTrouble;
    }
    return kDone;
}

int show(const QByteArray &path) {
    QString error;
    const std::optional<QByteArray> file = ui::readFileAt(path, config::kFileSize + 1, &error);
    if (!file) {
        tell(path, QStringLiteral("cannot read "), QStringLiteral(": ") + error);
        return kFileTrouble;
    }
    if (file->size() != config::kFileSize) {
        // Only the start of a longer file was read; a regular file tells its length.
        struct stat st {};
        const QString size = file->size() <= config::kFileSize ? QString::number(file->size())
                             : ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)
                                 ? QString::number(qint64(st.st_size))
                                 : QStringLiteral("more than %1").arg(config::kFileSize);
        tell(path, QString(),
             QStringLiteral(
                 " is not a configuration file: it has %1 bytes, a configuration file has exactly %2")
                 .arg(size)
                 .arg(config::kFileSize));
        return kBadInput;
    }
    print(stdout, config::printSettings(*file));
    return kDone;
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
        print(stdout, usage() + QLatin1Char('\n') + config::settingsHelp() +
                          QStringLiteral(
                              "\nExit status: 0 done; 1 a file could not be read or written (a full disk, no "
                              "permission,\nor FILE is not a regular file: a folder or a device is never "
                              "replaced); 2 a bad\nsettings file (each error names its line; a file larger "
                              "than 1 MiB is refused), a\nfile that is not 600 bytes, or a bad command line "
                              "(FILE ending in '/', or FILE the\nsettings file itself).\nAn existing FILE is "
                              "replaced only when the settings are right and the new file is\nwhole on the "
                              "disk, and then at once; otherwise it is left as it was.\n"));
        return kDone;
    }
    if (args.isEmpty())
        return badCommandLine(QStringLiteral("no command"));
    if (args[0] == "write") {
        if (args.size() == 4 && args[2] == "-o")
            return write(args[1], args[3]);
        if (args.size() == 4 && args[1] == "-o")
            return write(args[3], args[2]);
        return badCommandLine(QStringLiteral("write needs a settings file and -o FILE"));
    }
    if (args[0] == "gather")
        return gather::run(args.mid(1));
    if (args[0] == "show") {
        if (args.size() == 2)
            return show(args[1]);
        return badCommandLine(QStringLiteral("show needs one configuration file"));
    }
    return badCommandLine(QStringLiteral("unknown command '%1'").arg(QString::fromUtf8(args[0])));
}
