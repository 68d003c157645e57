// zorvik-setup as the teacher runs it: the real program, started as a child process with its arguments as
// bytes, as a shell passes them.
#include "bad_settings.h"
#include "content/lesson_data.h"
#include "fixtures.h"
#include "memory_bound.h"
#include "records/config_file.h"
#include "setup/settings.h"
#include "startup/messages.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_n.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
    QByteArray rawErr; // the bytes of the error output, for paths that are not UTF-8
};

// Limits of the child process, set between fork and exec.
struct Limits {
    rlim_t fileSize = RLIM_INFINITY; // a write beyond fails as on a full disk (SIGXFSZ is ignored)
    rlim_t memory = RLIM_INFINITY;   // a reader without bounds fails at once instead of taking the
                                     // machine's memory: the address space, or under AddressSanitizer
                                     // (whose shadow memory needs more address space than any such limit
                                     // leaves) the resident memory, which the sanitizer's own watchdog ends
};

// The environment of the child: this process's, with the memory bound for AddressSanitizer's watchdog.
QByteArrayList childEnvironment(const Limits &limits) {
    const bool watchdog = testing_support::kAddressSanitizer && limits.memory != RLIM_INFINITY;
    QByteArrayList env;
    bool given = false;
    for (char **e = environ; *e; ++e) {
        env << QByteArray(*e);
        if (watchdog && env.last().startsWith("ASAN_OPTIONS=")) {
            env.last() =
                "ASAN_OPTIONS=" + testing_support::withMemoryBound(env.last().mid(13), limits.memory);
            given = true;
        }
    }
    if (watchdog && !given)
        env << "ASAN_OPTIONS=" + testing_support::withMemoryBound({}, limits.memory);
    return env;
}

// Runs zorvik-setup with these argument bytes; its output comes through pipes, read until both close.
Outcome run(const QByteArrayList &args, const Limits &limits = {}) {
    QByteArray program = ZORVIK_BINARY_DIR "/zorvik-setup";
    QByteArrayList owned = args;
    std::vector<char *> argv{program.data()};
    for (QByteArray &a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QByteArrayList environment = childEnvironment(limits);
    std::vector<char *> envp;
    for (QByteArray &e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) { // only calls that are safe after fork until exec
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        const rlimit size{limits.fileSize, limits.fileSize}, memory{limits.memory, limits.memory};
        if (limits.fileSize != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        if (limits.memory != RLIM_INFINITY && !testing_support::kAddressSanitizer)
            ::setrlimit(RLIMIT_AS, &memory);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    QByteArray bytes[2];
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    for (int open = 2; open > 0;) {
        if (::poll(fds, 2, -1) < 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                bytes[i].append(chunk, n);
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Every line the tool writes on its error output is Bulgarian (file and setting names stay as they are).
    for (const QString &line : QString::fromUtf8(bytes[1]).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool cyrillic = false;
        for (const QChar c : line)
            cyrillic = cyrillic || c.script() == QChar::Script_Cyrillic;
        EXPECT_TRUE(cyrillic) << "not in Bulgarian: " << line.toStdString();
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << ": " << args.join(' ').toStdString();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(bytes[0]),
            QString::fromUtf8(bytes[1]), bytes[1]};
}

// The names in a folder, hidden ones and those that are not UTF-8 included: a temporary file left behind
// shows here.
QStringList namesIn(const QString &path) {
    QStringList names;
    if (DIR *dir = ::opendir(QFile::encodeName(path).constData())) {
        while (const dirent *entry = ::readdir(dir))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << QFile::decodeName(entry->d_name);
        ::closedir(dir);
    }
    names.sort();
    return names;
}

class SetupTool : public ::testing::Test {
protected:
    Outcome tool(const QStringList &args, const Limits &limits = {}) {
        QByteArrayList bytes;
        for (const QString &a : args)
            bytes << QFile::encodeName(a);
        return run(bytes, limits);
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
    put(QStringLiteral("odd.settings"), "lesson \"Урок \\\"7\\\" \\xB9\"\nversion -0.05\ndate -1\n"
                                        "tasks-kept 0\ntasks-offered 0\n"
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
        const QString where =
            c.line > 0 ? QStringLiteral("bad.settings:%1: ").arg(c.line) : QStringLiteral("bad.settings: ");
        EXPECT_TRUE(fresh.err.contains(where)) << fresh.err.toStdString();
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
        EXPECT_TRUE(o.err.contains(QStringLiteral("не е конфигурационен файл: има %1 байта").arg(size)))
            << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty()) << size;
    }
    const Outcome missing = tool({QStringLiteral("show"), path(QStringLiteral("none.UFG"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(
        QStringLiteral("не може да се прочете %1: няма такъв файл").arg(path(QStringLiteral("none.UFG")))))
        << missing.err.toStdString();
}

TEST_F(SetupTool, HelpExplainsTheSettings) {
    const Outcome o = tool({QStringLiteral("--help")});
    EXPECT_EQ(o.exitCode, 0);
    for (const char *words :
         {"lesson ИДЕНТИФИКАТОР", "version ЧИСЛО", "date ЧИСЛО", "tasks-kept ЧИСЛО", "tasks-offered ЧИСЛО",
          "switch НОМЕР СТОЙНОСТ", "task НОМЕР level СТОЙНОСТ hint СТОЙНОСТ limit СТОЙНОСТ",
          "entry НОМЕР factor СТОЙНОСТ", "Изходен код", "Употреба:",
          // tasks-kept against tasks-offered, with an example and the caption the player then shows
          "    tasks-kept 12\n    tasks-offered 10\n", "„+ 2 задачи“"})
        EXPECT_TRUE(o.out.contains(QString::fromUtf8(words))) << words;
    // The commands' descriptions begin in one column, a description's second line too.
    std::map<int, QString> columns; // column -> a line that begins there
    bool inUsage = false;
    for (const QString &line : o.out.split(QLatin1Char('\n'))) {
        auto firstText = [&](qsizetype from) {
            while (from < line.size() && line.at(from) == QLatin1Char(' '))
                ++from;
            return int(from);
        };
        if (line.startsWith(QLatin1String("  zorvik-setup "))) {
            inUsage = true;
            // A command too long for its description's column has the description on the next line.
            if (const qsizetype gap = line.indexOf(QLatin1String("   ")); gap >= 0)
                columns.emplace(firstText(gap), line);
        } else if (inUsage && line.startsWith(QLatin1String("          "))) {
            columns.emplace(firstText(0), line);
        } else {
            inUsage = false;
        }
    }
    EXPECT_EQ(columns.size(), 1u) << "descriptions begin in columns " << [&] {
        std::string all;
        for (const auto &[column, line] : columns)
            all += std::to_string(column) + ": " + line.toStdString() + "\n";
        return all;
    }();
}

// A written file is confirmed in one line on the standard output. When the player would not take the file
// (another lesson, the identifier in other letter case, another file name), a warning says what it would do;
// the file is written all the same.
TEST_F(SetupTool, ConfirmsWhatItWroteAndWarnsWhereThePlayerWouldRefuse) {
    QFile open(sample("open"));
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    const QByteArray text = open.readAll();
    const struct {
        const char *lesson;
        const char *output;
        const char *warning; // empty: no warning
        bool refused;        // the player shows message 1 for it
    } cases[] = {
        {"TARVO", "TARVO.UFG", "", false},
        {"tarvo", "TARVO.UFG",
         "внимание: настройките са за урок „tarvo“, а урокът е „TARVO“ (вграденият в програмата) (разликата "
         "е "
         "в главните и малките букви): програмата ще откаже конфигурационния файл (съобщение 1)",
         true},
        {"ДРУГ", "ДРУГ.UFG",
         "настройките са за урок „ДРУГ“, а урокът е „TARVO“ (вграденият в програмата): програмата ще откаже "
         "конфигурационния файл",
         true},
        {"TARVO", "tarvo.ufg",
         "програмата търси конфигурацията на урок „TARVO“ в папката си под името TARVO.UFG и няма да намери "
         "„tarvo.ufg“",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lesson) + " -> " + c.output);
        QByteArray settings = text;
        settings.replace("lesson TARVO", QByteArray("lesson ") + c.lesson);
        put(QStringLiteral("class.settings"), settings);
        const QString output = path(QString::fromUtf8(c.output));
        QFile::remove(output);
        const Outcome o = tool(
            {QStringLiteral("write"), path(QStringLiteral("class.settings")), QStringLiteral("-o"), output});
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.out,
                  QStringLiteral("zorvik-setup: записан е %1: урок %2, версия 0.96 от 20091028; задачи: "
                                 "15, в списъка 15; включени превключватели: 39 от 40\n")
                      .arg(output, QString::fromUtf8(c.lesson)));
        if (*c.warning == 0)
            EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
        else
            EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.warning))) << o.err.toStdString();
        EXPECT_LE(o.err.count(QLatin1Char('\n')), 1) << o.err.toStdString();
        QFile written(output);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.size(), config::kFileSize);

        // What the warning says of the player holds.
        testing_support::RunFixture fixture;
        fixture.writeFile(QStringLiteral("TARVO.UFG"), written.readAll());
        fixture.start();
        EXPECT_EQ(fixture.asker.shown.size(), c.refused ? 1u : 0u);
        if (c.refused && !fixture.asker.shown.empty())
            EXPECT_TRUE(fixture.asker.shown[0].text.startsWith(startup::lessonMessage(1).text));
    }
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
        EXPECT_TRUE(o.err.contains(QStringLiteral("Употреба:"))) << args.join(' ').toStdString();
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 0);
}

// The disk refuses the new file (a write beyond the file size limit, or a full RAM disk where the test may
// mount one): the old file stays whole, the reason is told, the exit status is 1.
TEST_F(SetupTool, DiskThatRefusesTheFileLeavesTheOldOneWhole) {
    const QByteArray old(config::kFileSize, 'g');
    const struct {
        const char *name;
        Limits limits;
        bool ramDisk;
        const char *reason;
    } cases[] = {
        {"file size limit", {100, RLIM_INFINITY}, false, "файлът е по-голям, отколкото дискът позволява"},
        {"full RAM disk", {}, true, "няма свободно място на диска"},
    };
    bool unmounted = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        std::unique_ptr<testing_support::SmallRamDisk> disk;
        if (c.ramDisk &&
            !(disk = std::make_unique<testing_support::SmallRamDisk>(QFile::encodeName(dir.path()), "4k"))
                 ->mounted()) {
            unmounted = true;
            continue;
        }
        const QString target = dir.filePath(QStringLiteral("TARVO.UFG"));
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(old), old.size());
        }
        const Outcome o =
            tool({QStringLiteral("write"), sample("open"), QStringLiteral("-o"), target}, c.limits);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.err.contains(
            QStringLiteral("не може да се запише %1: %2").arg(target, QString::fromUtf8(c.reason))))
            << o.err.toStdString();
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("TARVO.UFG")}) << "no temporary file left";
    }
    if (unmounted)
        GTEST_SKIP() << "the full RAM disk case did not run: mounting one needs the superuser";
}

// An output that is not a regular file (or a link to one), or that would lose the settings, is refused and
// left as it is: 1 for what cannot be written, 2 for a command line that cannot be meant.
TEST_F(SetupTool, RefusedOutputsAreLeftAlone) {
    const QByteArray at = QFile::encodeName(m_dir.path()) + '/';
    {
        QFile from(sample("open"));
        ASSERT_TRUE(from.open(QIODevice::ReadOnly));
        put(QStringLiteral("a.settings"), from.readAll());
    }
    const QByteArray settings = get(QStringLiteral("a.settings"));
    ASSERT_EQ(::mkdir(at + "folder", 0777), 0);
    ASSERT_EQ(::mkfifo(at + "pipe", 0666), 0);
    // As root, a node like /dev/null (made here, so that a failing test cannot replace the real one).
    const bool device = ::mknod(at + "null", S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(::symlink("pipe", at + "link-to-pipe"), 0);
    ASSERT_EQ(::link(at + "a.settings", at + "hard-link.settings"), 0);
    ASSERT_EQ(::symlink("a.settings", at + "link.settings"), 0);
    const struct {
        const char *output;
        int exitCode;
        const char *reason;
    } cases[] = {
        {"folder", 1, "това е папка, а не файл"},
        {"pipe", 1, "това е канал (pipe), а не файл"},
        {"null", 1, "това е устройство, а не файл"},
        {"link-to-pipe", 1, "това е канал (pipe), а не файл"},
        {"new/", 2, "името завършва с „/“, значи е папка"},
        {"a.settings", 2, "е самият файл с настройки"},
        {"hard-link.settings", 2, "е самият файл с настройки"},
        {"link.settings", 2, "е самият файл с настройки"},
    };
    const QStringList before = namesIn(m_dir.path());
    for (const auto &c : cases) {
        if (QLatin1String(c.output) == QLatin1String("null") && !device)
            continue; // making a device needs the superuser
        const QByteArray output = at + c.output;
        struct stat was {};
        ::lstat(output, &was);
        const Outcome o = run({"write", at + "a.settings", "-o", output});
        EXPECT_EQ(o.exitCode, c.exitCode) << c.output;
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.reason))) << c.output << ": " << o.err.toStdString();
        struct stat now {};
        ::lstat(output, &now);
        EXPECT_EQ(now.st_mode, was.st_mode) << c.output;
        EXPECT_EQ(now.st_rdev, was.st_rdev) << c.output;
        EXPECT_EQ(get(QStringLiteral("a.settings")), settings) << c.output;
    }
    EXPECT_EQ(namesIn(m_dir.path()), before) << "nothing made, nothing left behind";
    if (!device)
        GTEST_SKIP() << "the device case did not run: making a device needs the superuser";
}

// Inputs without an end, or far larger than a settings or configuration file, are refused after reading
// what could be one (the child may take 1 GiB of address space; a reader without bounds fails there).
TEST_F(SetupTool, ReadsNoMoreThanAFileCanBe) {
    constexpr qint64 kMiB = 1024 * 1024;
    {
        QFile big(path(QStringLiteral("big")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(100 * kMiB)); // sparse: 100 MB that take no disk
    }
    // A good settings file padded with comment lines to exactly 1 MiB, and one byte more.
    QFile open(sample("open"));
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    QByteArray padded = open.readAll();
    padded += QByteArray(kMiB - padded.size() - 1, '#') + '\n';
    put(QStringLiteral("1MiB.settings"), padded);
    put(QStringLiteral("over.settings"), padded + '\n');
    const Limits memory{RLIM_INFINITY, 1024 * kMiB};
    const struct {
        QStringList args;
        int exitCode;
        const char *message;
    } cases[] = {
        {{"write", "/dev/zero", "-o", path("out.UFG")},
         2,
         "/dev/zero не е файл с настройки: има повече от 1048576 байта"},
        {{"write", path("big"), "-o", path("out.UFG")},
         2,
         "не е файл с настройки: има повече от 1048576 байта"},
        {{"write", path("over.settings"), "-o", path("out.UFG")}, 2, "не е файл с настройки"},
        {{"show", "/dev/urandom"}, 2, "/dev/urandom не е конфигурационен файл: има повече от 600 байта"},
        {{"show", path("big")}, 2, "не е конфигурационен файл: има 104857600 байта"},
        {{"write", path("1MiB.settings"), "-o", path("out.UFG")}, 0, ""},
    };
    for (const auto &c : cases) {
        const Outcome o = tool(c.args, memory);
        EXPECT_EQ(o.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
        EXPECT_EQ(QFile::exists(path(QStringLiteral("out.UFG"))), c.exitCode == 0)
            << c.args.join(' ').toStdString();
    }
}

TEST_F(SetupTool, ListsAScreenfulOfErrorsAndCountsTheRest) {
    QByteArray text;
    for (int i = 0; i < 100; ++i)
        text += "switch 41 1\n";
    put(QStringLiteral("bad.settings"), tools_test::complete(text));
    const Outcome o = tool({QStringLiteral("write"), path(QStringLiteral("bad.settings")),
                            QStringLiteral("-o"), path(QStringLiteral("TARVO.UFG"))});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err.count(QLatin1String("bad.settings:")), config::kListedErrors);
    EXPECT_TRUE(o.err.contains(QStringLiteral("bad.settings:20: ")));
    EXPECT_TRUE(o.err.contains(QStringLiteral("и още 80 грешки"))) << o.err.toStdString();
    EXPECT_LT(o.err.count(QLatin1Char('\n')), 25) << "a screenful";
}

// Paths are used as the bytes they were given in: a folder and a settings file named in Windows-1251 are
// read, written and named in messages as they are.
TEST_F(SetupTool, KeepsTheBytesOfPathsThatAreNotUtf8) {
    const testing_support::Windows1251Folder folder(m_dir.path());
    ASSERT_TRUE(folder.made());
    QFile open(sample("open"));
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    const QByteArray settings =
        folder.path() + '/' + testing_support::Windows1251Folder::name() + ".settings";
    const QByteArray output = folder.path() + "/TARVO.UFG";
    {
        const QByteArray text = open.readAll();
        const int fd = ::open(settings, O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
        ::close(fd);
    }
    const Outcome written = run({"write", settings, "-o", output});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(output, &st), 0) << "the file is where it was asked for";
    EXPECT_EQ(st.st_size, config::kFileSize);
    EXPECT_EQ(run({"show", output}).exitCode, 0);
    EXPECT_EQ(namesIn(m_dir.path()).size(), 1) << "nothing written beside the folder";

    const Outcome missing = run({"show", folder.path() + "/none.UFG"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.rawErr.contains(folder.path() + "/none.UFG")) << "named in its own bytes";
}

} // namespace
