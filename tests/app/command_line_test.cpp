// The player's command line: the parser, and the program answering it before any window.
#include "app/command_line.h"
#include "app/refusal.h"
#include "lesson_writer.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Action = app::CommandLine::Action;

TEST(CommandLine, ReadsItsOptionsAndRefusesTheRest) {
    const struct {
        QByteArrayList args;
        Action action;
        QByteArray folder;
        const char *error; // a part of the reason for a refusal
    } cases[] = {
        {{}, Action::Play, "", ""},
        {{"--lesson", "урок"}, Action::Play, "урок", ""},
        {{"--lesson=урок"}, Action::Play, "урок", ""},
        {{"--lesson", "\xD3\xF0\xEE\xEA"},
         Action::Play,
         "\xD3\xF0\xEE\xEA",
         ""}, // a Windows-1251 name, as bytes
        {{"--help"}, Action::Help, "", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{"--lesson", "урок", "--help"}, Action::Help, "урок", ""},
        {{"--lesson"}, Action::Refuse, "", "--lesson иска стойност"},
        {{"--lesson="}, Action::Refuse, "", "празно име"},
        {{"--lesson", "a", "--lesson", "b"}, Action::Refuse, "a", "--lesson е дадена два пъти"},
        {{"--lessons", "a"}, Action::Refuse, "", "непозната опция „--lessons“"},
        {{"-platform", "offscreen"}, Action::Refuse, "", "непозната опция „-platform“"},
        {{"урок"}, Action::Refuse, "", "неочакван аргумент „урок“ (урок се дава с --lesson УРОК)"},
        {{"--version=2"}, Action::Refuse, "", "--version не приема стойност"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const app::CommandLine line = app::parseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << line.error.toStdString();
        EXPECT_EQ(line.lessonFolder, c.folder);
        EXPECT_TRUE(line.error.contains(QString::fromUtf8(c.error))) << line.error.toStdString();
    }
}

struct Outcome {
    int exitCode = -1;
    QByteArray out, err;
};

// A program of the build run with these arguments and no display at all: what needs no window must not
// need one.
Outcome runProgram(const char *program, const QStringList &args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZORVIK_BINARY_DIR "/") + QLatin1String(program), args);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithoutADisplay) {
    const Outcome help = runProgram("zorvik", {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, app::helpText().toUtf8());
    // The usage lines name every option that the help describes.
    const QList<QByteArray> lines = help.out.split('\n');
    ASSERT_GE(lines.size(), 2);
    const QByteArray usage = lines[0] + '\n' + lines[1];
    EXPECT_TRUE(usage.startsWith("Употреба: zorvik [--lesson УРОК] [--from-menu]\n")) << usage.toStdString();
    for (const QByteArray &line : lines)
        if (line.startsWith("  --"))
            EXPECT_TRUE(usage.contains(line.mid(2).split(' ').first())) << line.toStdString();
    EXPECT_EQ(help.err, QByteArray());
    const Outcome version = runProgram("zorvik", {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray("zorvik 1.0.0: плейър на електронен урок\n"));
    const Outcome wrong = runProgram("zorvik", {QStringLiteral("--lessons"), QStringLiteral("x")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err, QByteArray("zorvik: непозната опция „--lessons“\nВижте zorvik --help.\n"));
    EXPECT_EQ(wrong.out, QByteArray());
}

// A refused start opens a window only where a person can see it: not without a display, not on a platform
// that shows nothing (the tests' own).
TEST(CommandLine, ARefusalWindowOpensOnlyWhereItCanBeSeen) {
    const struct {
        const char *platform, *display, *wayland;
        bool seen;
    } cases[] = {
        {"", "", "", false},          {"", ":0", "", true},
        {"", "", "wayland-0", true},  {"offscreen", ":0", "", false},
        {"minimal", ":0", "", false}, {"xcb", "", "", true},
    };
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
    for (const auto &c : cases) {
        qputenv("QT_QPA_PLATFORM", c.platform);
        qputenv("DISPLAY", c.display);
        qputenv("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(app::windowCanBeSeen(), c.seen) << c.platform << " " << c.display << " " << c.wayland;
    }
    qputenv("QT_QPA_PLATFORM", saved[0]);
    qputenv("DISPLAY", saved[1]);
    qputenv("WAYLAND_DISPLAY", saved[2]);
}

// zorvik --lesson refuses a folder that zorvik-setup check refuses, with the same lines, before it looks
// for a display; check accepts the mended folder with its one-line summary.
TEST(CommandLine, TheLessonFolderIsRefusedWithTheReasonsCheckGives) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("malak"));
    testing_support::LessonShape shape;
    shape.entries = 2, shape.tasks = 2, shape.terms = 2, shape.pictures = 1;
    shape.identifier = QStringLiteral("MALAK");
    testing_support::writeLesson(folder, shape);
    QFile::rename(folder + QStringLiteral("/texts/Glos/02.txt"),
                  folder + QStringLiteral("/texts/Glos/2.txt"));
    testing_support::writeLessonFile(folder, QStringLiteral("images/G001.jpg"), "not a picture");

    const Outcome checked = runProgram("zorvik-setup", {QStringLiteral("check"), folder});
    const QByteArray f = QFile::encodeName(folder);
    const QByteArray expected = f +
                                "/texts/Glos/2.txt: името трябва да е номерът на елемента с поне две цифри и "
                                ".txt (например 07.txt), от 00 до 999\n" +
                                f +
                                "/texts/Glos/02.txt: файлът липсва: текстът на термин 2 (всеки елемент от 00 "
                                "до 02 има свой файл)\n" +
                                f +
                                "/pictures.tsv:3: images/G001.jpg: не е изображение JPEG или BMP\n"
                                "Общо 3 грешки.\n";
    EXPECT_EQ(checked.exitCode, 2);
    EXPECT_EQ(checked.err, expected);
    EXPECT_EQ(checked.out, QByteArray());
    const Outcome played = runProgram("zorvik", {QStringLiteral("--lesson"), folder});
    EXPECT_EQ(played.exitCode, 2);
    EXPECT_EQ(played.err, expected);
    // The same lines in the window that a start with a display shows (one from the menu has no terminal).
    const ui::Message window = app::lessonRefusal(f, played.err);
    EXPECT_EQ(window.text,
              QStringLiteral("Урокът в %1 не може да бъде отворен:\r\n").arg(folder) +
                  QString::fromUtf8(expected.trimmed()).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    EXPECT_EQ(window.style, ui::kCritical) << "a critical icon, one OK button";

    QFile::rename(folder + QStringLiteral("/texts/Glos/2.txt"),
                  folder + QStringLiteral("/texts/Glos/02.txt"));
    QFile::remove(folder + QStringLiteral("/images/G001.jpg"));
    QFile::copy(QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/tarvo/images/G15.bmp"),
                folder + QStringLiteral("/images/G001.jpg")); // a BMP under a .jpg name: its bytes decide
    const Outcome mended = runProgram("zorvik-setup", {QStringLiteral("check"), folder});
    EXPECT_EQ(mended.exitCode, 0) << mended.err.toStdString();
    EXPECT_EQ(mended.out,
              QByteArray("Урокът MALAK е наред: 2 точки от плана, 2 термина, 2 задачи, 1 картина.\n"));
}

// A document with faults is refused in a window as well as on standard error: the window lists the same
// lines that check gives.
TEST(CommandLine, ADocumentWithFaultsIsRefusedInAWindowListingItsFaults) {
    QTemporaryDir dir;
    testing_support::writeLessonFile(
        dir.path(), QStringLiteral("urok.md"),
        "# Урок\n\nИдентификатор: UROK\nВерсия: 1.0\nДата: 1.9.2025\n\n# План\n\n## "
        "1. Точка\nВреме: 90\n\n# Задачи\n");
    const app::CommandLine line =
        app::parseCommandLine({"--lesson", QFile::encodeName(dir.filePath(QStringLiteral("urok.md")))});
    QByteArray report;
    ASSERT_FALSE(app::lessonToPlay(line, &report));
    const QByteArray where = QFile::encodeName(dir.filePath(QStringLiteral("urok.md")));
    EXPECT_TRUE(report.startsWith(where + ":10: „90“: числото няма единица")) << report.toStdString();
    const ui::Message shown = app::lessonRefusal(line.lessonFolder, report);
    EXPECT_EQ(shown.style, ui::kCritical);
    EXPECT_TRUE(shown.text.contains(QString::fromUtf8(report.split('\n').front())))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Урокът в %1 не може да бъде отворен:\r\n")
                                          .arg(dir.filePath(QStringLiteral("urok.md")))));
}

} // namespace
