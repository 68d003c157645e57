/*
 * Builds the critical message boxes for a start that is refused, whether for its command line or
 * its lesson, and decides whether a window could reach a person at all. A lesson's report passes
 * through boxLines first, so its line ends match the CR LF already used in the fixed text.
 */
#include "app/refusal.h"

#include "startup/messages.h"

#include <QFile>
#include <QStringList>

namespace app {

namespace {

// Lines as a message box holds them: CR LF between them, none after the last.
QString boxLines(const QString &text) {
    // Splitting on LF leaves an empty last entry for each trailing newline, for example "a\nb\n\n"
    // gives "a", "b", "", "".
    QStringList lines = text.split(QLatin1Char('\n'));
    // Trailing empty entries are dropped so that the box ends on text: the example above joins to
    // "a\r\nb".
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

ui::Message commandLineRefusal(const QString &error) {
    return startup::message(
        QStringLiteral("Урокът не може да започне: командата, с която е пусната програмата, "
                       "е грешна.\r\n%1.\r\nПрограмата приема --lesson ПАПКА и --from-menu; "
                       "zorvik --help в терминал казва повече.")
            .arg(error),
        ui::kCritical);
}

ui::Message lessonRefusal(const QByteArray &folder, const QByteArray &report) {
    return startup::message(
        QStringLiteral("Урокът в %1 не може да бъде отворен:\r\n").arg(QFile::decodeName(folder)) +
            boxLines(QString::fromUtf8(report)),
        ui::kCritical);
}

bool windowCanBeSeen() {
    // Only the part before the first colon names the platform, so "offscreen:fontengine=freetype"
    // still counts as "offscreen".
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    // Any other platform named in the variable counts as visible even when neither DISPLAY nor
    // WAYLAND_DISPLAY is set.
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace app
