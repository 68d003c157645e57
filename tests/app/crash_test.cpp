// A lesson killed mid-run (SIGKILL: no handler runs, as at a crash or a power cut): the next start of the
// program in the same folder writes the record of the answers typed, the bytes "Изход" would have written.
#include "config_builder.h"
#include "fixtures.h"
#include "record_bytes.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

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
    student.kill(); // SIGKILL
    ASSERT_TRUE(student.waitForFinished(60000));
    EXPECT_EQ(student.exitStatus(), QProcess::CrashExit);

    const QString kept = folder.filePath(QStringLiteral("TARVO.pazeni-otgovori"));
    const QString record = folder.filePath(QStringLiteral("otgovori@zorvik.urok"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the student's user alone reads it";
    EXPECT_FALSE(QFile::exists(record));

    QProcess next;
    next.setProcessEnvironment(env);
    next.setWorkingDirectory(folder.path());
    next.start(QStringLiteral(ZORVIK_BINARY_DIR "/zorvik"), {});
    ASSERT_TRUE(next.waitForStarted(60000));
    const QString said = waitFor(next, QProcess::StandardError, QStringLiteral("записани в"));
    next.kill();
    next.waitForFinished(60000);
    EXPECT_TRUE(
        said.contains(QStringLiteral("предишният урок завърши без „Изход“; отговорите му са записани в "
                                     "otgovori@zorvik.urok")))
        << said.toStdString();
    QFile written(record);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), testing_support::recordHeading() + testing_support::recordTaskLine(1) +
                                     "x = 3\r\n" + testing_support::recordTaskLine(3) +
                                     "i++\r\nprint(i)\r\n");
    EXPECT_FALSE(QFile::exists(kept));
}

} // namespace
