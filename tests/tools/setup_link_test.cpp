// zorvik-setup write -o through a link the teacher names: the file it points to is replaced, the link stays
// (the player, by contrast, never follows a link in its own files' place).
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SetupToolOutput, ALinkTheTeacherNamesIsFollowed) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("lessons-TARVO.UFG"));
    const QString link = dir.filePath(QStringLiteral("TARVO.UFG"));
    {
        QFile old(real);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(QFile::link(real, link));
    QProcess p;
    p.start(QStringLiteral(ZORVIK_BINARY_DIR "/zorvik-setup"),
            {QStringLiteral("write"),
             QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/tarvo/settings/open.settings"), QStringLiteral("-o"),
             link});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(real).size(), 600);
}

} // namespace
