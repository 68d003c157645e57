// zorvik-setup as the teacher runs it: the real program, started with QProcess.
#include "bad_settings.h"
#include "content/lesson_data.h"
#include "fixtures.h"
#include "startup/config_record.h"
#include "startup/settings.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_n.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
};

class SetupTool : public ::testing::Test {
protected:
    Outcome tool(const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral(ZORVIK_BINARY_DIR "/zorvik-setup"), args);
        const bool finished = p.waitForFinished(-1);
        EXPECT_TRUE(finished && p.exitStatus() == QProcess::NormalExit) << args.join(' ').toStdString();
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void put(const QString &name, const QByteArray &bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray get(const QString &name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes a settings file to a configuration file; the bytes, or empty on failure.
    QByteArray writeSettings(const QString &settingsPath, const QString &name = QStringLiteral("TARVO.UFG")) {
        const Outcome o = tool({QStringLiteral("write"), settingsPath, QStringLiteral("-o"), path(name)});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return get(name);
    }
    static QString sample(const char *name) {
        return QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/tarvo/settings/%1.settings")
            .arg(QLatin1String(name));
    }

    QTemporaryDir m_dir;
};

TEST_F(SetupTool, SamplesWriteTheSampleLessonsConfiguration) {
    const auto lesson = content::LessonData::sample();
    const QStringList levels = lesson->lists(QStringLiteral("Wremena")).value(4);
    const QVector<QString> texts = lesson->texts(QStringLiteral("Podtochki"));
    const struct {
        const char *name;
        std::vector<int> off; // every other switch is on
    } samples[] = {{"open", {31}}, {"locked", {4, 6, 31}}};
    for (const auto &s : samples) {
        SCOPED_TRACE(s.name);
        const QByteArray file = writeSettings(sample(s.name));
        ASSERT_EQ(file.size(), config::kFileSize);
        const config::Config_Record r1 = config::readRecord(file, 1), r2 = config::readRecord(file, 2),
                                    r3 = config::readRecord(file, 3), r4 = config::readRecord(file, 4),
                                    r5 = config::readRecord(file, 5);
        EXPECT_EQ(config::Decode_Config_Text(r4), lesson->lists(QStringLiteral("Spi_GR")).value(2).value(0));
        EXPECT_EQ(config::Decode_Config_Text(r4), QStringLiteral("TARVO"));
        for (int k = 1; k <= config::kValues; ++k) {
            const bool off = std::find(s.off.begin(), s.off.end(), k) != s.off.end();
            EXPECT_EQ(r1.Task_Values[size_t(k - 1)], off ? 0 : 1) << "switch " << k;
        }
        EXPECT_EQ(r1.Record_Number, 15);
        EXPECT_EQ(r2.Record_Number, 15);
        EXPECT_EQ(r3.Record_Number, 96);
        EXPECT_EQ(r4.Record_Number, 20091028);
        for (int n = 1; n <= 15; ++n) {
            const int level = r2.Task_Values[size_t(n - 1)];
            EXPECT_EQ(QString::number(level), levels.value(n)) << "task " << n << ": the lesson's own level";
            // The clock runs for the limit times 1, 10 or 1000 by level: between 5 and 20 minutes.
            const int clock = r4.Task_Values[size_t(n - 1)] * (level == 1 ? 1 : level == 2 ? 10 : 1000);
            EXPECT_GE(clock, 300) << "task " << n;
            EXPECT_LE(clock, 1200) << "task " << n;
            EXPECT_LT(r3.Task_Values[size_t(n - 1)], r4.Task_Values[size_t(n - 1)]) << "task " << n;
        }
        for (int e = 1; e <= 3; ++e) {
            const double seconds = texts.value(e).size() * r5.Task_Values[size_t(e - 1)] / 100.0 + 2;
            EXPECT_GE(seconds, 30) << "plan entry " << e;
            EXPECT_LE(seconds, 120) << "plan entry " << e;
        }
    }
}

// The player accepts what the tool writes: no message, and the switches take effect.
TEST_F(SetupTool, PlayerStartsWithTheWrittenFile) {
    for (const char *name : {"open", "locked"}) {
        SCOPED_TRACE(name);
        testing_support::RunFixture fixture;
        fixture.writeFile(QStringLiteral("TARVO.UFG"), writeSettings(sample(name)));
        ::Run &run = fixture.start();
        EXPECT_TRUE(fixture.asker.shown.empty());
        const bool locked = QLatin1String(name) == QLatin1String("locked");
        EXPECT_EQ(run.Otgowori[2].item(4), locked ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(run.zorvik_n().termList()->isEnabled(), !locked) << "the dictionary";
        EXPECT_EQ(run.zorvik_n().List_Un[1]->count(), 15) << "tasks offered";
        EXPECT_EQ(run.zorvik_Glos().Wremena[4]->item(11), QStringLiteral("3")) << "level of task 11";
    }
}

TEST_F(SetupTool, ShowThenWriteGivesTheSameBytes) {
    put(QStringLiteral("odd.settings"), "lesson \"Урок \\\"7\\\" \\x98\"\nversion -0.05\ndate -1\n"
                                        "switch 40 -32768\ntask 40 hint 32767\nentry 40 factor -1\n");
    for (const QString &settings : {sample("open"), sample("locked"), path(QStringLiteral("odd.settings"))}) {
        SCOPED_TRACE(settings.toStdString());
        const QByteArray first = writeSettings(settings, QStringLiteral("first.UFG"));
        ASSERT_EQ(first.size(), config::kFileSize);
        const Outcome shown = tool({QStringLiteral("show"), path(QStringLiteral("first.UFG"))});
        ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        put(QStringLiteral("shown.settings"), shown.out.toUtf8());
        EXPECT_EQ(writeSettings(path(QStringLiteral("shown.settings")), QStringLiteral("second.UFG")), first);
    }
}

TEST_F(SetupTool, BadSettingsWriteNothing) {
    const QByteArray existing = "the file that was there before";
    for (const tools_test::BadSettings &c : tools_test::badSettings()) {
        SCOPED_TRACE(c.name);
        put(QStringLiteral("bad.settings"), c.text);
        const QStringList args = {QStringLiteral("write"), path(QStringLiteral("bad.settings")),
                                  QStringLiteral("-o"), path(QStringLiteral("TARVO.UFG"))};
        QFile::remove(path(QStringLiteral("TARVO.UFG")));
        const Outcome fresh = tool(args);
        EXPECT_EQ(fresh.exitCode, 2);
        EXPECT_TRUE(fresh.err.contains(QStringLiteral("bad.settings:%1: ").arg(c.line)))
            << fresh.err.toStdString();
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("TARVO.UFG"))));

        put(QStringLiteral("TARVO.UFG"), existing);
        EXPECT_EQ(tool(args).exitCode, 2);
        EXPECT_EQ(get(QStringLiteral("TARVO.UFG")), existing);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
}

TEST_F(SetupTool, ReplacesAnExistingFile) {
    put(QStringLiteral("TARVO.UFG"), QByteArray(1000, 'x'));
    QFile settings(sample("open"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const std::optional<config::Settings> expected = config::parseSettings(settings.readAll(), nullptr);
    ASSERT_TRUE(expected);
    EXPECT_EQ(writeSettings(sample("open")), config::toFile(*expected));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("TARVO.UFG")});
}

TEST_F(SetupTool, ShowRefusesFilesThatAreNot600Bytes) {
    for (int size : {0, 100, 599, 601}) {
        put(QStringLiteral("TARVO.UFG"), QByteArray(size, '\0'));
        const Outcome o = tool({QStringLiteral("show"), path(QStringLiteral("TARVO.UFG"))});
        EXPECT_EQ(o.exitCode, 2) << size;
        EXPECT_TRUE(o.err.contains(QStringLiteral("has %1 bytes").arg(size))) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty()) << size;
    }
    const Outcome missing = tool({QStringLiteral("show"), path(QStringLiteral("none.UFG"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QLatin1String("cannot read"))) << missing.err.toStdString();
}

TEST_F(SetupTool, HelpExplainsTheSettings) {
    const Outcome o = tool({QStringLiteral("--help")});
    EXPECT_EQ(o.exitCode, 0);
    for (const char *word :
         {"lesson IDENTIFIER", "version V", "date D", "tasks-kept N", "tasks-offered N", "switch K V",
          "task N level L hint H limit T", "entry N factor F", "Exit status"})
        EXPECT_TRUE(o.out.contains(QLatin1String(word))) << word;
}

TEST_F(SetupTool, BadCommandLinesShowTheUsage) {
    const QStringList cases[] = {{},
                                 {QStringLiteral("write"), sample("open")},
                                 {QStringLiteral("write"), sample("open"), QStringLiteral("-x"), path("a")},
                                 {QStringLiteral("show")},
                                 {QStringLiteral("convert"), sample("open")}};
    for (const QStringList &args : cases) {
        const Outcome o = tool(args);
        EXPECT_EQ(o.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QLatin1String("Usage:"))) << args.join(' ').toStdString();
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 0);
}

} // namespace
