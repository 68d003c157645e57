// zorvik-setup: the teacher's set-up tool. It turns a readable settings file into the lesson's 600-byte
// configuration file, and prints a configuration file back as settings.
//
// Exit status: 0 done; 1 a file could not be read or written; 2 a bad settings file, a configuration file of
// the wrong size, or a bad command line. Nothing is written unless everything was right.
#include "startup/settings.h"
#include "ui/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

constexpr int kDone = 0;
constexpr int kFileTrouble = 1;
constexpr int kBadInput = 2;

void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

QString usage() {
    return QStringLiteral("Usage:\n"
                          "  zorvik-setup write SETTINGS -o FILE   write the configuration file (TARVO.UFG)\n"
                          "  zorvik-setup show FILE                print a configuration file as settings\n"
                          "  zorvik-setup --help                   explain the settings file\n");
}

int badCommandLine(const QString &why) {
    print(stderr, QStringLiteral("zorvik-setup: %1\n%2").arg(why, usage()));
    return kBadInput;
}

std::optional<QByteArray> readWhole(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

int write(const QString &settingsPath, const QString &outputPath) {
    QString error;
    const std::optional<QByteArray> text = readWhole(settingsPath, &error);
    if (!text) {
        print(stderr, QStringLiteral("zorvik-setup: cannot read %1: %2\n").arg(settingsPath, error));
        return kFileTrouble;
    }
    std::vector<config::SettingsError> errors;
    const std::optional<config::Settings> settings = config::parseSettings(*text, &errors);
    if (!settings) {
        for (const config::SettingsError &e : errors)
            print(stderr, QStringLiteral("%1:%2: %3\n").arg(settingsPath).arg(e.line).arg(e.reason));
        print(stderr, QStringLiteral("zorvik-setup: %1 not written\n").arg(outputPath));
        return kBadInput;
    }
    const QFileInfo output(outputPath);
    if (!ui::replaceFile(output.absoluteDir(), output.fileName(), config::toFile(*settings), &error)) {
        print(stderr, QStringLiteral("zorvik-setup: cannot write %1: %2\n").arg(outputPath, error));
        return kFileTrouble;
    }
    return kDone;
}

int show(const QString &path) {
    QString error;
    const std::optional<QByteArray> file = readWhole(path, &error);
    if (!file) {
        print(stderr, QStringLiteral("zorvik-setup: cannot read %1: %2\n").arg(path, error));
        return kFileTrouble;
    }
    if (file->size() != config::kFileSize) {
        print(stderr, QStringLiteral("zorvik-setup: %1 is not a configuration file: it has %2 bytes, a "
                                     "configuration file has exactly %3\n")
                          .arg(path)
                          .arg(file->size())
                          .arg(config::kFileSize));
        return kBadInput;
    }
    print(stdout, config::printSettings(*file));
    return kDone;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        print(stdout,
              usage() + QLatin1Char('\n') + config::settingsHelp() +
                  QStringLiteral("\nExit status: 0 done; 1 a file could not be read or written; 2 a bad "
                                 "settings file\n(each error names its line), a file that is not 600 "
                                 "bytes, or a bad command line.\nAn existing FILE is replaced only when "
                                 "the settings are right, and then at once.\n"));
        return kDone;
    }
    if (args.isEmpty())
        return badCommandLine(QStringLiteral("no command"));
    if (args[0] == QLatin1String("write")) {
        if (args.size() == 4 && args[2] == QLatin1String("-o"))
            return write(args[1], args[3]);
        if (args.size() == 4 && args[1] == QLatin1String("-o"))
            return write(args[3], args[2]);
        return badCommandLine(QStringLiteral("write needs a settings file and -o FILE"));
    }
    if (args[0] == QLatin1String("show")) {
        if (args.size() == 2)
            return show(args[1]);
        return badCommandLine(QStringLiteral("show needs one configuration file"));
    }
    return badCommandLine(QStringLiteral("unknown command '%1'").arg(args[0]));
}
