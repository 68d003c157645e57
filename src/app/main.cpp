// Zorvik: one lesson, packaged with all its material.
#include "app/command_line.h"
#include "app/font_warm_up.h"
#include "app/identity.h"
#include "app/live_lesson.h"
#include "app/refusal.h"
#include "startup/Run.h"
#include "startup/menu_folder.h"
#include "startup/messages.h"
#include "ui/accessible.h"
#include "ui/files.h"
#include "ui/focus.h"
#include "ui/style.h"
#include "ui/translations.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Qt ends the program inside QApplication's constructor when no window system answers: a DISPLAY or
// WAYLAND_DISPLAY with no server behind it, or an unknown QT_QPA_PLATFORM. Until the application stands,
// messages are held back; the fatal one becomes a sentence of our own and exit status 1.
QtMessageHandler g_qtHandler = nullptr;
QStringList g_held;
int g_refusal = 0; // while a refused start opens its window: the refusal's exit status

// The display settings in force, such as "DISPLAY=:1".
QString displaySettings() {
    QStringList set;
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name))
            set << QStringLiteral("%1=%2").arg(QLatin1String(name), qEnvironmentVariable(name));
    return set.join(QLatin1String(", "));
}

void print(const QString &text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void whileStarting(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        if (g_refusal != 0) // the refusal is said on standard error already; it stays what ends the program
            std::_Exit(g_refusal);
        print(QStringLiteral("zorvik: прозорецът на урока не може да се отвори на екрана (%1); на машина без "
                             "екран стартирайте програмата така: xvfb-run zorvik\n")
                  .arg(displaySettings()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        for (const QString &held : g_held)
            print(held + QLatin1Char('\n'));
        g_qtHandler(type, context, message);
        return;
    }
    g_held << qFormatLogMessage(type, context, message);
}

void print(FILE *stream, const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// A start refused before any window: said on standard error, and in a window where a person can see one (a
// start from the desktop menu has no terminal). The exit status is the refusal's whatever the window does.
int refuse(int status, const QByteArray &said, const ui::Message &window, char *argv[]) {
    print(stderr, said);
    std::fflush(stderr);
    if (!app::windowCanBeSeen())
        return status;
    g_refusal = status;
    g_qtHandler = qInstallMessageHandler(whileStarting);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(g_qtHandler);
    for (const QString &held : g_held)
        print(held + QLatin1Char('\n'));
    g_held.clear();
    app::setDesktopIdentity(QString());
    ui::loadBulgarianTranslations(app);
    ui::MessageBoxAsker().ask(window);
    return status;
}

} // namespace

int main(int argc, char *argv[]) {
    // The command line is answered before any display is needed; a lesson folder is read and checked
    // before any window opens.
    QByteArrayList args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    const app::CommandLine line = app::parseCommandLine(args);
    switch (line.action) {
    case app::CommandLine::Action::Help:
        print(stdout, app::helpText().toUtf8());
        return 0;
    case app::CommandLine::Action::Version:
        print(stdout, app::versionText().toUtf8());
        return 0;
    case app::CommandLine::Action::Refuse:
        return refuse(2, QStringLiteral("zorvik: %1\nВижте zorvik --help.\n").arg(line.error).toUtf8(),
                      app::commandLineRefusal(line.error), argv);
    case app::CommandLine::Action::Play:
        break;
    }
    app::FontWarmUp fonts; // the font configuration is read while the lesson loads
    QByteArray report;
    const std::shared_ptr<const content::LessonData> lesson = app::lessonToPlay(line, &report);
    if (!lesson)
        return refuse(2, report, app::lessonRefusal(line.lessonFolder, report), argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        print(QStringLiteral("zorvik: няма екран, на който да се отвори прозорецът на урока (DISPLAY не е "
                             "зададена).\nНа машина без екран стартирайте програмата с виртуален екран: "
                             "xvfb-run zorvik\n"));
        return 1;
    }
    g_qtHandler = qInstallMessageHandler(whileStarting);
    int qtArgc = 1; // the arguments are the program's own, none of them Qt's
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(g_qtHandler);
    for (const QString &held : g_held)
        print(held + QLatin1Char('\n'));
    g_held.clear();
    app::setDesktopIdentity(lesson->summary().identifier); // the menu entry of the lesson, its icon
    QApplication::setStyle(new ui::KeyboardMenuStyle);     // the application takes it over
    ui::loadBulgarianTranslations(app);                    // Qt's own menus in Bulgarian
    ui::installAccessibility();                            // what a screen reader is told
    ui::FocusRing::install();                              // the focus seen in every window

    if (line.fromMenu) {
        const QByteArray folder = startup::menuFolder();
        QString why;
        if (!startup::enterFolder(folder, &why)) {
            ui::MessageBoxAsker asker;
            asker.ask(startup::message(QStringLiteral("Папката на урока %1 не може да бъде отворена: %2.\r\n"
                                                      "Урокът не може да започне.")
                                           .arg(QFile::decodeName(folder), why),
                                       ui::kCritical));
            return 1;
        }
    }

    // The working folder is addressed as ".", so that a folder name that is not UTF-8 still names it.
    // A lesson document is watched while it plays: its author sees each change within a second.
    app::LiveLesson live(line.lessonFolder,
                         {ui::currentFolder(), nullptr, ui::NumberLocale::system(), lesson});
    fonts.wait();
    if (!live.start())
        return 1; // another copy holds the folder: it said so
    return app.exec();
}
