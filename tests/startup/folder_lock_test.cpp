// One copy of the player per working folder: the folder's lock, taken by real processes.
#include "as_user.h"
#include "fixtures.h"
#include "startup/folder_lock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using startup::FolderLock;
using State = FolderLock::State;

namespace {

QByteArray lockPath(const QTemporaryDir &dir) {
    return QFile::encodeName(dir.filePath(FolderLock::kName));
}

// A child process that takes the folder's lock, says so through a pipe, and waits to be killed.
class Holder {
public:
    explicit Holder(const QDir &folder) {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pipe[0]);
            const FolderLock lock = FolderLock::take(folder);
            const char state = lock.state() == State::Held ? 'H' : 'x';
            if (::write(pipe[1], &state, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(pipe[1]);
        char state = 0;
        m_held = m_pid > 0 && ::read(pipe[0], &state, 1) == 1 && state == 'H';
        ::close(pipe[0]);
    }
    ~Holder() { kill(); }
    bool held() const { return m_held; }
    // SIGKILL: nothing of the program runs, as at a crash or a power cut.
    void kill() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};

// A second copy finds the folder held and learns by whom; a copy killed with SIGKILL leaves a lock that
// holds nothing, so that the next start goes ahead; a copy that leaves takes its file with it.
TEST(FolderLock, OneCopyAtATimeAndNoneLeftBehindByAKill) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    {
        Holder first(folder);
        ASSERT_TRUE(first.held());
        const FolderLock second = FolderLock::take(folder);
        EXPECT_EQ(second.state(), State::Busy);
        const passwd *pw = ::getpwuid(::geteuid());
        ASSERT_NE(pw, nullptr);
        EXPECT_TRUE(second.holder().startsWith(
            QStringLiteral("потребителя %1 на компютъра ").arg(QString::fromLocal8Bit(pw->pw_name))))
            << second.holder().toStdString();
        first.kill();
        struct stat st {};
        EXPECT_EQ(::stat(lockPath(dir).constData(), &st), 0) << "a killed copy leaves its file";
        FolderLock next = FolderLock::take(folder);
        EXPECT_EQ(next.state(), State::Held) << "but not its lock";
        EXPECT_EQ(FolderLock::take(folder).state(), State::Busy) << "even within one process";
        next.release();
        EXPECT_NE(::stat(lockPath(dir).constData(), &st), 0) << "a copy that leaves removes it";
    }
    EXPECT_EQ(FolderLock::take(folder).state(), State::Held);
}

// A pipe, a folder or a link where the lock's file should be is no lock and cannot stop a start: it goes
// (a link's target untouched), and the lock is taken on a file of its own.
TEST(FolderLock, WhateverStandsInItsPlaceIsReplaced) {
    const struct {
        const char *name;
        std::function<bool(const QByteArray &at)> plant;
    } cases[] = {
        {"a pipe", [](const QByteArray &at) { return ::mkfifo(at.constData(), 0666) == 0; }},
        {"an empty folder", [](const QByteArray &at) { return ::mkdir(at.constData(), 0777) == 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(c.plant(lockPath(dir)));
        EXPECT_EQ(FolderLock::take(QDir(dir.path())).state(), State::Held);
    }
    QTemporaryDir dir;
    const testing_support::PlantedLink link(dir.filePath(FolderLock::kName));
    ASSERT_TRUE(link.planted());
    FolderLock lock = FolderLock::take(QDir(dir.path()));
    EXPECT_EQ(lock.state(), State::Held);
    EXPECT_TRUE(link.replacedByAFile());
    EXPECT_TRUE(link.targetUntouched());
}

// A folder shared by every user (mode 1777, as /srv/klas for a whole computer): the file one user's copy
// left behind when it was killed is taken by another user's next copy, and a copy of one user holding the
// folder stops another user's. A folder that cannot be written is not locked, and needs no lock.
TEST(FolderLock, ASharedFolderIsLockedForEveryUser) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const QDir folder(dir.path());
    {
        Holder first(folder);
        ASSERT_TRUE(first.held());
        EXPECT_EQ(testing_support::asUserNotRoot([&] {
                      const FolderLock other = FolderLock::take(folder);
                      return other.state() == State::Busy ? std::string() : std::string("not busy");
                  }),
                  "");
    } // killed: its file stays, its owner's
    if (::geteuid() != 0)
        GTEST_SKIP() << "the rest needs a second user: run as root, the other user is nobody";
    struct stat st {};
    ASSERT_EQ(::stat(lockPath(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    EXPECT_EQ(testing_support::asUserNotRoot([&] {
                  FolderLock other = FolderLock::take(folder);
                  return other.state() == State::Held ? std::string() : std::string("not held");
              }),
              "");
    QTemporaryDir readOnly;
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly.path()).constData(), 0555), 0);
    EXPECT_EQ(testing_support::asUserNotRoot([&] {
                  const FolderLock lock = FolderLock::take(QDir(readOnly.path()));
                  return lock.state() == State::Unavailable && lock.error() == EACCES ? std::string()
                                                                                      : std::string("taken");
              }),
              "");
}

} // namespace
