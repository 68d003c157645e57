/*
 * Checks how start-up reads TARVO.UFG: which records set switches, task counts, per-task values,
 * caption and viewing times. It also checks what happens when the file is missing, of the wrong
 * size or for another lesson. Configured writes a file into a RunFixture folder and starts the
 * run. Other tests call f.create() to get the run before start(), so they can seed its state and
 * see what loading keeps or overwrites. Refusals are read from the ScriptedAsker's shown list,
 * which holds each message's text and style. One test runs the shell command a message gives, then
 * starts again to show that the file it made is accepted.
 */
#include "config_builder.h"
#include "content/Zorvik_Dis.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "records/config_file.h"
#include "startup/config.h"
#include "startup/messages.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_Zad.h"
#include "tasks/Zorvik_n.h"
#include "ui/files.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::ConfigBuilder;
using testing_support::RunFixture;

namespace {

// A run started with a configuration file in its working folder.
struct Configured {
    // The decimal point goes to the fixture; the file is written before start() so start-up reads
    // it.
    explicit Configured(const QByteArray &file, QChar decimalPoint = QLatin1Char('.')) : f(decimalPoint) {
        f.writeFile(QStringLiteral("TARVO.UFG"), file);
        f.start();
    }
    explicit Configured(const ConfigBuilder &c, QChar decimalPoint = QLatin1Char('.'))
        : Configured(c.bytes(), decimalPoint) {}
    ::Run &run() { return f.run(); }
    Zorvik &lesson() { return f.run().zorvik(); }
    Zorvik_n &tasks() { return f.run().zorvik_n(); }
    RunFixture f;
};

// Reading the configuration writes the run state and builds no window, whether the file is applied or
// refused; a window built afterwards shows what it wrote.
TEST(ConfigFile, ReadingItBuildsNoWindow) {
    // A good file and ten bytes of junk are both tried; create() builds the run, Load_Config
    // applies the file, and windows come only when asked for.
    for (const bool good : {true, false}) {
        SCOPED_TRACE(good ? "applied" : "refused");
        RunFixture f;
        f.writeFile(QStringLiteral("TARVO.UFG"),
                    good ? ConfigBuilder().task(2, 3, 40, 50).bytes() : QByteArray(10, 'x'));
        ::Run &run = f.create();
        // A marker put in the label list before loading shows whether loading overwrote it: the
        // good file replaces it with 25, the refused one leaves it.
        run.state().Uslowie_L[0].setItem(0, QStringLiteral("before"));
        ASSERT_TRUE(QApplication::topLevelWidgets().isEmpty());
        startup::Load_Config(run);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        EXPECT_EQ(f.asker.shown.size(), good ? 0u : 1u);
        EXPECT_EQ(run.Otgowori[2].item(10), good ? QStringLiteral("1") : QStringLiteral("0"));
        // Item 2 of Wremena[4] gets 3 from task(2, 3, 40, 50), against 1 when the file is refused.
        EXPECT_EQ(run.state().Wremena[4].item(2), good ? QStringLiteral("3") : QStringLiteral("1"));
        EXPECT_EQ(run.state().Uslowie_L[0].item(0), good ? QStringLiteral("25") : QStringLiteral("before"));
        // Windows built after loading must copy what Load_Config wrote into the run state.
        Zorvik_n &tasks = run.zorvik_n();
        EXPECT_EQ(tasks.taskList()->count(), good ? 25 : 0);
        EXPECT_EQ(tasks.List_Un[4]->item(10), good ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(run.zorvik_Glos().Wremena[4]->item(2), good ? QStringLiteral("3") : QStringLiteral("1"));
    }
}

// A tasks window built after the configuration kept fewer tasks still keeps an answer for every task the
// lesson had at the start, as one built before it did.
TEST(ConfigFile, AnswersAreKeptForEveryTaskOfTheLessonWhateverTheConfigurationKeeps) {
    RunFixture f;
    ConfigBuilder c;
    c.record(1).Record_Number = 3;
    c.record(2).Record_Number = 2;
    f.writeFile(QStringLiteral("TARVO.UFG"), c.bytes());
    ::Run &run = f.create();
    // One header item plus 120 labels; record 1 keeps 3 of them, so the list shrinks to 4 items.
    run.state().Uslowie_L[0] = ui::ItemList(QStringList(121, QStringLiteral("t"))); // 120 task labels
    Zorvik_n &tasks = f.start().zorvik_n();
    EXPECT_EQ(run.state().Uslowie_L[0].count(), 4) << "three labels kept";
    EXPECT_EQ(tasks.taskList()->count(), 2);
    // The answers list still has 121 items, one per task the lesson began with, though only 2
    // tasks are offered.
    EXPECT_EQ(tasks.List_Un[3]->count(), 121) << "an answer for each of the 120 tasks";
}

TEST(ConfigFile, RefusedFilesShowTheirMessageAndApplyNothing) {
    QByteArray foreign = ConfigBuilder().bytes();
    {
        ConfigBuilder c;
        // A default file whose lesson name in record 4 is lower case; the code refuses it as
        // another lesson.
        config::encodeText(QStringLiteral("tarvo"), c.record(4)); // another letter case is another lesson
        foreign = c.bytes();
    }
    // Missing and foreign files give message 1, while short, long and empty files give message 3;
    // 599 and 601 bytes are both refused, so only the builder's exact size is taken.
    const struct {
        const char *name;
        std::optional<QByteArray> file;
        QString firstLine;
    } cases[] = {
        {"missing", std::nullopt, "1"},
        {"short", QByteArray(599, '\0'), "3"},
        {"long", ConfigBuilder().bytes() + '\0', "3"},
        {"empty", QByteArray(), "3"},
        {"foreign", foreign, "1"},
    };
    for (const auto &c : cases) {
        RunFixture f;
        if (c.file)
            f.writeFile(QStringLiteral("TARVO.UFG"), *c.file);
        ::Run &run = f.start();
        // Whatever the refusal, one message is shown and the run keeps the same defaults: switch
        // 10 off, 41 switch texts, 26 labels and the default caption.
        ASSERT_EQ(f.asker.shown.size(), 1u) << c.name;
        EXPECT_TRUE(f.asker.shown[0].text.startsWith(c.firstLine + QStringLiteral("\r\n"))) << c.name;
        EXPECT_EQ(f.asker.shown[0].style, 272);
        EXPECT_EQ(run.zorvik().Config_Switch(10), 0) << c.name;
        EXPECT_EQ(run.zorvik_n().List_Un[4]->count(), 41) << c.name;
        EXPECT_EQ(run.zorvik_Zad().Uslowie_L[0].count(), 26) << c.name;
        EXPECT_EQ(run.zorvik().windowTitle(),
                  QStringLiteral(
                      "Zorvik - урочно съдържание. Цикъл с предусловие while  Версия  .96 от 2009/10/28"));
    }
    RunFixture f;
    f.writeFile(QStringLiteral("TARVO.UFG"), foreign);
    // Though refused, the foreign file still puts its lower-case lesson name into List_Ur[3].
    EXPECT_EQ(f.start().zorvik().List_Ur[3]->item(1), QStringLiteral("tarvo"));
}

// Message 1 or 3 keeps the catalogue's words and adds, in the same box, what is wrong with the file, the
// folder the program looks in and the one command that makes a right file there from the sample settings.
// Run as it stands in a shell (a folder name with a blank and a quote included), the command makes the file
// that the next start takes without a word.
TEST(ConfigFile, TheMessageNamesTheFolderAndTheCommandThatMakesTheFile) {
    ConfigBuilder foreign;
    config::encodeText(QStringLiteral("tarvo"), foreign.record(4));
    const struct {
        const char *folder; // inside a fresh temporary folder
        std::optional<QByteArray> file;
        int code;
        QString what;
    } cases[] = {
        {"", std::nullopt, 1, QStringLiteral("Няма файл TARVO.UFG в папката:")},
        {"клас 10'а", std::nullopt, 1, QStringLiteral("Няма файл TARVO.UFG в папката:")},
        {"", QByteArray(599, '\0'), 3,
         QStringLiteral("Файлът TARVO.UFG има 599 байта, а трябва да има 600; той е в папката:")},
        {"", foreign.bytes(), 1,
         QStringLiteral("Файлът TARVO.UFG е за урока „tarvo“, а този урок е „TARVO“; той е в папката:")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        QTemporaryDir top;
        // One case uses a folder name with a blank and a quote, so the command must quote the
        // folder itself.
        const QString folder = QDir(top.path()).absoluteFilePath(QString::fromUtf8(c.folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.file) {
            QFile file(QDir(folder).filePath(QStringLiteral("TARVO.UFG")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.file);
        }
        testing_support::ScriptedAsker asker;
        {
            ::Run run({QDir(folder), &asker, ui::NumberLocale{QLatin1Char('.')}, nullptr,
                       QStringLiteral(ZORVIK_BINARY_DIR)});
            run.zorvik();
        }
        ASSERT_EQ(asker.shown.size(), 1u);
        // The message opens with the catalogue text for its code and a blank line; the rest splits
        // on CRLF into exactly four lines: the fault, the folder, a fixed lead-in and the command.
        const QString words = startup::lessonMessage(c.code).text + QStringLiteral("\r\n\r\n");
        ASSERT_TRUE(asker.shown[0].text.startsWith(words)) << asker.shown[0].text.toStdString();
        EXPECT_EQ(asker.shown[0].style, 272);
        const QStringList more = asker.shown[0].text.mid(words.size()).split(QStringLiteral("\r\n"));
        ASSERT_EQ(more.size(), 4) << asker.shown[0].text.toStdString();
        EXPECT_EQ(more[0], c.what);
        EXPECT_EQ(more[1], folder);
        EXPECT_EQ(more[2], QStringLiteral("Верният файл се прави от образеца на настройките с командата:"));

        QProcess shell;
        // The command runs through /bin/sh -c exactly as shown, and a non-zero exit fails the test
        // with the shell's error output.
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), more[3]});
        ASSERT_TRUE(shell.waitForFinished(-1));
        ASSERT_EQ(shell.exitCode(), 0) << more[3].toStdString() << "\n"
                                       << shell.readAllStandardError().toStdString();
        asker.shown.clear();
        ::Run again({QDir(folder), &asker, ui::NumberLocale{QLatin1Char('.')}, nullptr});
        again.zorvik();
        EXPECT_TRUE(asker.shown.empty()) << asker.shown[0].text.toStdString();
        // The file the command made is taken without a message and sets switch 10 to 1, where the
        // refused default left it 0.
        EXPECT_EQ(again.zorvik().Config_Switch(10), 1) << "the open sample settings";
    }
}

// Where the set-up tool and the sample settings are found from the program's folder: an installed program's
// prefix (the tool by its full path unless it is the one on the PATH), or nothing (the names a package gives
// them); another lesson than the built-in one has no sample, and the command says where its settings go.
TEST(ConfigFile, TheCommandFindsTheToolAndTheSampleBesideTheProgram) {
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    // A stand-alone prefix holding an owner-executable bin/zorvik-setup and an empty sample under
    // share/doc/zorvik/examples.
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")) &&
                root.mkpath(QStringLiteral("share/doc/zorvik/examples")));
    for (const char *name : {"bin/zorvik-setup", "share/doc/zorvik/examples/open.settings"}) {
        QFile file(root.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(root.filePath(QStringLiteral("bin/zorvik-setup")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The folder is never created; configPlace only builds the text of the command from it.
    const QDir work(QStringLiteral("/srv/klas/m01"));
    // From the prefix's bin, the tool and sample get full paths under the prefix; from a folder
    // with neither, the bare tool name and the sample under /usr/share are used; a lesson other
    // than TARVO gets a placeholder instead of a sample, and fromSample is false.
    const struct {
        QString lesson, programFolder, command;
    } cases[] = {
        {QStringLiteral("TARVO"), root.filePath(QStringLiteral("bin")),
         root.filePath(QStringLiteral("bin/zorvik-setup")) + QStringLiteral(" write ") +
             root.filePath(QStringLiteral("share/doc/zorvik/examples/open.settings")) +
             QStringLiteral(" -o /srv/klas/m01/TARVO.UFG")},
        {QStringLiteral("TARVO"), root.filePath(QStringLiteral("nowhere")),
         QStringLiteral("zorvik-setup write /usr/share/doc/zorvik/examples/open.settings -o "
                        "/srv/klas/m01/TARVO.UFG")},
        {QStringLiteral("BROYACH"), root.filePath(QStringLiteral("nowhere")),
         QStringLiteral("zorvik-setup write НАСТРОЙКИ -o /srv/klas/m01/BROYACH.UFG")},
    };
    for (const auto &c : cases) {
        const startup::ConfigPlace place = startup::configPlace(c.lesson, work, c.programFolder);
        EXPECT_EQ(place.command, c.command);
        EXPECT_EQ(place.fromSample, c.lesson == QLatin1String("TARVO"));
        EXPECT_EQ(place.folder, QStringLiteral("/srv/klas/m01"));
    }
}

TEST(ConfigFile, SwitchTextsFromRecordOne) {
    ConfigBuilder c;
    // Switch texts come out as 1, 0 or -1: 3, 2 and 32767 read as 1, while 0 and -32768 read as 0,
    // -1 stays -1, and switch 1 keeps its default 1.
    c.switchValue(2, 3)
        .switchValue(3, 2)
        .switchValue(4, -1)
        .switchValue(5, 0)
        .switchValue(6, -32768)
        .switchValue(7, 32767);
    Configured run(c);
    const QStringList expected = {"1", "1", "0", "-1", "0", "0", "1"};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(run.run().Otgowori[2].item(k), expected[k - 1]) << k;
        EXPECT_EQ(run.tasks().List_Un[4]->item(k), expected[k - 1]) << k;
    }
    // Item 0 is a blank, then one item per switch: 41 items in all.
    EXPECT_EQ(run.tasks().List_Un[4]->item(0), QStringLiteral(" "));
    EXPECT_EQ(run.tasks().List_Un[4]->count(), 41);
    EXPECT_EQ(run.run().Otgowori[2].count(), 41);
    EXPECT_EQ(run.lesson().Config_Switch(4), 0); // "-1" reads as off
    EXPECT_TRUE(run.f.asker.shown.empty());
}

TEST(ConfigFile, LabelsKeptAndTasksOffered) {
    const struct {
        int32_t kept, offered;
        int labels, listed;
        QString caption;
    } cases[] = {
        {10, 7, 10, 7, "+ 3 задачи"},   {10, 10, 10, 10, "+ 0 задачи"}, {25, 15, 25, 15, "+ 10 задачи"},
        {40, 25, 25, 25, "+ 0 задачи"}, {-5, 3, 0, 0, "+ 0 задачи"},    {10, 30, 10, 10, "+ 0 задачи"},
        {10, -2, 10, 0, "+ 10 задачи"},
    };
    for (const auto &c : cases) {
        ConfigBuilder b;
        b.record(1).Record_Number = c.kept;
        b.record(2).Record_Number = c.offered;
        Configured run(b);
        const ui::ItemList &labels = run.run().zorvik_Zad().Uslowie_L[0];
        EXPECT_EQ(labels.count() - 1, c.labels) << c.kept << "/" << c.offered;
        // Item 0 of the label list holds the listed count, and the tasks list shows labels 1 to
        // listed, in order.
        EXPECT_EQ(labels.item(0), QString::number(c.listed));
        const QStringList listed = testing_support::itemsOf(*run.tasks().List_Un[1]);
        EXPECT_EQ(listed, labels.items().mid(1, c.listed));
        EXPECT_EQ(run.tasks().mnu_All_zadachi->text(), c.caption) << c.kept << "/" << c.offered;
    }
}

TEST(ConfigFile, PerTaskValuesOfRecordsTwoToFour) {
    ConfigBuilder b;
    b.record(1).Record_Number = 3;
    b.record(2).Task_Values = {12, -7, 3, 5};
    b.record(3).Task_Values = {60, 90, 120, 1};
    b.record(4).Task_Values = {600, 900, 1200, 1};
    Configured run(b);
    const Zorvik_Glos &glos = run.run().zorvik_Glos();
    EXPECT_EQ(glos.Wremena[4]->item(1), QStringLiteral("2"));
    EXPECT_EQ(glos.Wremena[4]->item(2), QStringLiteral("-7"));
    EXPECT_EQ(glos.Wremena[4]->item(3), QStringLiteral("3"));
    EXPECT_EQ(glos.Wremena[4]->item(4), QStringLiteral("2")); // beyond the labels kept: as supplied
    // Record 3's values feed Wremena[0] by task and record 4's feed Wremena[1]: the third value of
    // record 3 appears as item 3, the second of record 4 as item 2.
    EXPECT_EQ(glos.Wremena[0]->item(3), QStringLiteral("120"));
    EXPECT_EQ(glos.Wremena[0]->item(4), QStringLiteral("88"));
    EXPECT_EQ(glos.Wremena[1]->item(2), QStringLiteral("900"));
    EXPECT_EQ(glos.Wremena[1]->item(0), QStringLiteral(" В"));
}

TEST(ConfigFile, VersionAndDateMakeTheCaption) {
    ConfigBuilder b;
    b.record(3).Record_Number = 120;
    b.record(4).Record_Number = 20261213;
    Configured run(b);
    // Record 3's number 120 shows as version 1.2, and record 4's number is printed unchanged.
    EXPECT_EQ(
        run.lesson().windowTitle(),
        QStringLiteral("Zorvik - урочно съдържание. Цикъл с предусловие while  Версия  1.2 от  20261213"));
    // Changing record 4's number leaves the lesson name TARVO.
    EXPECT_EQ(run.lesson().List_Ur[3]->item(1), QStringLiteral("TARVO"));
}

TEST(ConfigFile, ViewingTimesFromRecordFive) {
    const struct {
        int16_t factor;
        int length;
        QChar point;
        QString item;
        int16_t seconds;
    } cases[] = {
        {0, 2091, '.', "2", 2},
        {50, 2091, ',', "1047,5", 1047},
        {50, 2091, '.', "1047.5", 1048},
        {100, 1000, ',', "1002", 1002},
        {32767, 10000, '.', "3276702", 32767},     // held at the largest 16-bit time
        {32767, 70000, '.', "21474838.47", 32767}, // the product held at the largest 32-bit number
        {-32768, 70000, '.', "-21474834.48", -32768},
        {-100, 1000, '.', "-998", -998},
    };
    for (const auto &c : cases) {
        RunFixture f(c.point);
        ConfigBuilder b;
        b.record(5).Task_Values[0] = c.factor;
        f.writeFile(QStringLiteral("TARVO.UFG"), b.bytes());
        // create() gives the run before start, so Podtochki[1] gets a text of the case's length
        // before viewing times are worked out.
        f.create().zorvik_Dis().Podtochki[1] = QString(c.length, QLatin1Char('x'));
        ::Run &run = f.start();
        EXPECT_EQ(run.zorvik_Glos().Wremena[2]->item(1), c.item) << c.factor;
        EXPECT_EQ(run.zorvik().Point_Seconds[1], c.seconds) << c.factor;
    }
}

// The program addresses its working folder as ".", so a folder whose name is not UTF-8 (Windows-1251, as an
// archive unpacked from Windows leaves it) holds its configuration file, and the folder is asked whether it
// can be written all the same.
TEST(ConfigFile, FoundInAWorkingFolderNamedInWindows1251) {
    QTemporaryDir dir;
    // The folder's name is not UTF-8, and the file is written through currentFolder, so no step
    // has to decode that name.
    const testing_support::Windows1251Folder folder(dir.path());
    ASSERT_TRUE(folder.made());
    testing_support::InFolder in(folder.path());
    ASSERT_TRUE(in.entered());
    ui::FileError error;
    ASSERT_TRUE(ui::replaceFile(ui::currentFolder(), QStringLiteral("TARVO.UFG"),
                                ConfigBuilder().switchValue(4, 0).bytes(), &error));
    testing_support::ScriptedAsker asker;
    ::Run run({ui::currentFolder(), &asker, ui::NumberLocale{QLatin1Char('.')}, nullptr});
    // Switch 4 at 0 shows the file was read, while switch 10 keeps its default 1.
    EXPECT_EQ(run.zorvik().Config_Switch(4), 0) << "the file's switches apply";
    EXPECT_EQ(run.zorvik().Config_Switch(10), 1);
    EXPECT_TRUE(asker.shown.empty());
    // No reason is given for the folder being unwritable, so saving stays available there.
    EXPECT_FALSE(run.whyNotWritable().has_value());
}

} // namespace
