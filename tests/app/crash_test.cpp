// A lesson killed mid-run (SIGKILL: no handler runs, as at a crash or a power cut): the next start of the
// program in the same folder writes the record of the answers typed, the bytes "Изход" would have written,
// and says so. The next start is the lesson's own start-up in a process of its own (the typist's "start"),
// whose message boxes are written out instead of waiting for a student.
#include "config_builder.h"
#include "fixtures.h"
#include "memory_bound.h"
#include "record_bytes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the process's channel until it holds `text` or the process ends; a minute at most, as a guard
// against a test that would otherwise hang.
QString waitFor(QProcess &p, QProcess::ProcessChannel channel, const QString &text) {
    p.setReadChannel(channel);
    QByteArray seen;
    while (!QString::fromUtf8(seen).contains(text) && p.state() == QProcess::Running &&
           p.waitForReadyRead(60000))
        seen += p.readAll();
    return QString::fromUtf8(seen + p.readAll());
}

// Two copies in one folder, then a kill: the lock the killed copy held is gone with it.
TEST(Crash, AKilledRunsAnswersReachTheRecordAtTheNextStart) {
    QTemporaryDir folder;
    {
        QFile config(folder.filePath(QStringLiteral("TARVO.UFG")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(testing_support::ConfigBuilder().switchValue(25, 0).switchValue(31, 0).bytes());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess student;
    student.setProcessEnvironment(env);
    student.setWorkingDirectory(folder.path());
    student.start(QStringLiteral(ZORVIK_BINARY_DIR "/tests/zorvik_typist"), {});
    ASSERT_TRUE(student.waitForStarted(60000));
    ASSERT_TRUE(
        waitFor(student, QProcess::StandardOutput, QStringLiteral("kept")).contains(QStringLiteral("kept")));
    const QString kept = folder.filePath(QStringLiteral("TARVO.pazeni-otgovori"));
    const QString record = folder.filePath(QStringLiteral("otgovori@zorvik.urok"));
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };
    const QByteArray keptWhileRunning = bytesOf(kept);

    // A second copy in the same folder (a double click on the menu entry) says so and does not start: the
    // first copy's live kept answers are not taken for a killed run's.
    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(folder.path());
    second.start(QStringLiteral(ZORVIK_BINARY_DIR "/zorvik"), {});
    ASSERT_TRUE(second.waitForStarted(60000));
    const QString refused = waitFor(second, QProcess::StandardError, QStringLiteral("не се отваря"));
    second.kill(); // its message box waits for an OK
    second.waitForFinished(60000);
    EXPECT_TRUE(refused.contains(QStringLiteral("Урокът вече е отворен в папката ") + folder.path()))
        << refused.toStdString();
    EXPECT_EQ(bytesOf(kept), keptWhileRunning);
    EXPECT_FALSE(QFile::exists(record));

    student.kill(); // SIGKILL
    ASSERT_TRUE(student.waitForFinished(60000));
    EXPECT_EQ(student.exitStatus(), QProcess::CrashExit);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the student's user alone reads it";
    EXPECT_FALSE(QFile::exists(record));

    QProcess next;
    next.setProcessEnvironment(env);
    next.setWorkingDirectory(folder.path());
    next.start(QStringLiteral(ZORVIK_BINARY_DIR "/tests/zorvik_typist"), {QStringLiteral("start")});
    ASSERT_TRUE(next.waitForStarted(60000));
    const QString said = waitFor(next, QProcess::StandardOutput, QStringLiteral("started"));
    next.waitForFinished(60000);
    EXPECT_EQ(said, QStringLiteral("message: Предишният урок завърши без „Изход“; отговорите му са записани "
                                   "във файла otgovori@zorvik.urok.\nstarted\n"));
    const QByteArray typed = testing_support::recordHeading() + testing_support::recordTaskLine(1) +
                             "x = 3\r\n" + testing_support::recordTaskLine(3) + "i++\r\nprint(i)\r\n";
    EXPECT_EQ(bytesOf(record), typed);
    EXPECT_FALSE(QFile::exists(kept));

    // The next student leaves with "Изход", and a third is killed again: each record takes a name of its
    // own, and the recovered one stays as it was.
    const auto runTypist = [&](const QString &argument, const QString &until) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        p.start(QStringLiteral(ZORVIK_BINARY_DIR "/tests/zorvik_typist"),
                argument.isEmpty() ? QStringList() : QStringList{argument});
        if (!p.waitForStarted(60000))
            return QStringLiteral("(not started)");
        const QString said = waitFor(p, QProcess::StandardOutput, until);
        p.kill();
        p.waitForFinished(60000);
        return said;
    };
    EXPECT_EQ(runTypist(QStringLiteral("leave"), QStringLiteral("left")), QStringLiteral("left\n"));
    EXPECT_EQ(runTypist(QString(), QStringLiteral("kept")), QStringLiteral("kept\n"));
    EXPECT_EQ(runTypist(QStringLiteral("start"), QStringLiteral("started")),
              QStringLiteral("message: Предишният урок завърши без „Изход“; отговорите му са записани "
                             "във файла otgovori.3@zorvik.urok.\nstarted\n"));
    EXPECT_EQ(bytesOf(record), typed);
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("otgovori.2@zorvik.urok"))), typed);
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("otgovori.3@zorvik.urok"))), typed);
    const QJsonObject third =
        QJsonDocument::fromJson(bytesOf(folder.filePath(QStringLiteral("otgovori.3@zorvik.urok.json"))))
            .object();
    EXPECT_EQ(third[QStringLiteral("record")].toString(), QStringLiteral("otgovori.3@zorvik.urok"));
    EXPECT_TRUE(third[QStringLiteral("recovered")].toBool());
}

// A kept file far larger than the lesson's answers can be (2 GiB, sparse, left by a student or a damaged
// disk) is refused by its size before a byte of it is read: the start-up runs within 1.2 GB of address
// space, says why, and sets the file aside whole.
TEST(Crash, AKeptFileLargerThanALessonWritesIsRefusedUnread) {
    QTemporaryDir folder;
    {
        QFile config(folder.filePath(QStringLiteral("TARVO.UFG")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(testing_support::ConfigBuilder().bytes());
    }
    const QByteArray kept = QFile::encodeName(folder.filePath(QStringLiteral("TARVO.pazeni-otgovori")));
    const int fd = ::open(kept.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "Zorvik kept answers 1\n", 22), 22);
    ASSERT_EQ(::ftruncate(fd, off_t(2) << 30), 0);
    ::close(fd);

    constexpr rlim_t kMemory = rlim_t(1200) << 20;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess next;
    if (testing_support::kAddressSanitizer)
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   QString::fromUtf8(testing_support::withMemoryBound(
                       env.value(QStringLiteral("ASAN_OPTIONS")).toUtf8(), kMemory)));
    else
        next.setChildProcessModifier([] {
            const rlimit limit{kMemory, kMemory};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    next.setProcessEnvironment(env);
    next.setWorkingDirectory(folder.path());
    next.start(QStringLiteral(ZORVIK_BINARY_DIR "/tests/zorvik_typist"), {QStringLiteral("start")});
    ASSERT_TRUE(next.waitForStarted(60000));
    const QString said = waitFor(next, QProcess::StandardOutput, QStringLiteral("started"));
    next.waitForFinished(60000);
    EXPECT_EQ(next.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(next.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(
        said.startsWith(QStringLiteral("message: Запазените отговори от предишен урок (във файла "
                                       "TARVO.pazeni-otgovori) не са използвани: файлът е по-голям от")))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("started\n"))) << said.toStdString();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(kept)));
    struct stat st {};
    ASSERT_EQ(::stat((kept + ".2").constData(), &st), 0);
    EXPECT_EQ(st.st_size, off_t(2) << 30) << "set aside whole";
}

} // namespace
