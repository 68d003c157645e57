#include "startup/config_place.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace startup {

namespace {

// The built-in lesson, whose sample settings come with the program.
const QString kSampleLesson = QStringLiteral("TARVO");
// Where a package installs them.
const QString kInstalledSample = QStringLiteral("/usr/share/doc/zorvik/examples/open.settings");

// The sample settings that open every feature: beside an installed program, or in the source tree of a
// build folder; the package's place when neither is there.
QString sampleSettings(const QString &programFolder) {
    const QDir program(programFolder);
    for (const char *relative :
         {"../share/doc/zorvik/examples/open.settings", "../lessons/tarvo/settings/open.settings"}) {
        const QString path = program.absoluteFilePath(QLatin1String(relative));
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return kInstalledSample;
}

// The set-up tool by the name the shell finds it by: its bare name when it is the one on the PATH, its full
// path when it lies beside the program but elsewhere (a build folder).
QString setupTool(const QString &programFolder) {
    const QString name = QStringLiteral("zorvik-setup");
    const QString beside = QDir(programFolder).absoluteFilePath(name);
    if (!QFileInfo(beside).isExecutable())
        return name;
    const QString onPath = QStandardPaths::findExecutable(name);
    return !onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == QFileInfo(beside).canonicalFilePath()
               ? name
               : shellQuoted(QDir::cleanPath(beside));
}

} // namespace

QString shellQuoted(const QString &path) {
    static const QRegularExpression literal(QStringLiteral("^[A-Za-z0-9_./,:+@%=-]+$"));
    if (literal.match(path).hasMatch())
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

ConfigPlace configPlace(const QString &lessonId, const QDir &folder, const QString &programFolder) {
    ConfigPlace place;
    place.file = lessonId + QStringLiteral(".UFG");
    place.folder = QDir::toNativeSeparators(folder.absolutePath());
    place.path = shellQuoted(QDir(folder.absolutePath()).filePath(place.file));
    place.fromSample = lessonId == kSampleLesson;
    const QString settings =
        place.fromSample ? shellQuoted(sampleSettings(programFolder)) : QStringLiteral("НАСТРОЙКИ");
    place.command = QStringLiteral("%1 write %2 -o %3").arg(setupTool(programFolder), settings, place.path);
    return place;
}

} // namespace startup
