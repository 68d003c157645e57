/*
 * Runs one command inside a bubblewrap sandbox under prlimit limits, and collects its output,
 * errors, processor time, peak memory and how it ended. runInBox opens the input, the mount
 * folders and the pipes, moves them to high descriptor numbers, builds the bwrap argument list and
 * forks. The child places the descriptors at 0, 1, 2 and from 3 on, drops root for nobody and
 * execs bwrap, reporting any failure before the exec through a close-on-exec pipe. The parent
 * polls both output pipes until they close, enforcing the wall deadline, the output limit and
 * cancellation by killing the process group, then reaps the child with wait4 for its usage and
 * status.
 */
#include "checking/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace checking {

namespace {

// The same number serves as both the user id and the group id of nobody.
constexpr uid_t kNobody = 65534;
// Descriptors handed to the child are first moved this high, so that placing them at 0, 1, 2, 3... never
// overwrites one still to be placed.
constexpr int kHighDescriptors = 100;

// Closes a descriptor when the scope ends.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    int get() const { return m_fd; }
    // Closes the held descriptor, if any, before taking the new one. The move constructor leaves
    // the source at -1, so only one owner ever closes it.
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// The descriptor moved to a number of at least kHighDescriptors (closing the old one), close-on-exec.
int moveHigh(int fd) {
    // A failed open passes through as a negative value with its errno untouched, so the caller's
    // get() check reports the open's own error.
    if (fd < 0)
        return fd;
    // Takes the lowest free number at or above 100 and marks it close-on-exec. If that fails, -1
    // is returned and the original is still closed.
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kHighDescriptors);
    ::close(fd);
    return high;
}

QByteArray executable(const char *name) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    // The canonical path resolves links, so the program found is started through its real file.
    return path.isEmpty() ? QByteArray() : QFile::encodeName(QFileInfo(path).canonicalFilePath());
}

// The system folders besides /usr: on a merged system links into it, otherwise folders of their own.
void addSystemFolders(std::vector<QByteArray> &args) {
    for (const char *name : {"bin", "sbin", "lib", "lib32", "lib64", "libx32"}) {
        const QByteArray path = QByteArray("/") + name;
        struct stat st;
        // A folder missing on the host is skipped.
        if (::lstat(path.constData(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            // readlink writes no terminator, so the length n bounds the target.
            const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
            if (n > 0)
                args.insert(args.end(), {"--symlink", QByteArray(target, int(n)), path});
        } else if (S_ISDIR(st.st_mode)) {
            // Real folders are bound read-only at the same path.
            args.insert(args.end(), {"--ro-bind", path, path});
        }
    }
}

using Clock = std::chrono::steady_clock;

} // namespace

// When running as root the folder is handed to nobody, the user the child becomes, so the boxed
// command can write into it. Other users only need mkpath.
bool makeWritableFolder(const QString &path) {
    if (!QDir().mkpath(path))
        return false;
    return ::geteuid() != 0 || ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
}

// Tells a bubblewrap setup error apart from a command that itself exits with 1, by bubblewrap's
// "bwrap: " prefix on the error stream.
bool sandboxFailed(const BoxResult &result) {
    return result.end == BoxResult::End::Exited && result.exitCode == 1 &&
           result.errors.startsWith("bwrap: ");
}

BoxResult runInBox(const BoxRun &run, const std::atomic<bool> *cancel) {
    BoxResult result;
    const QByteArray bwrap = executable("bwrap");
    const QByteArray prlimit = executable("prlimit");
    if (bwrap.isEmpty()) {
        result.failure = QStringLiteral("bwrap is not installed");
        return result;
    }
    if (prlimit.isEmpty()) {
        result.failure = QStringLiteral("prlimit is not installed");
        return result;
    }

    // The descriptors the child gets: 0 input, 1 output, 2 errors, then one per mount.
    Fd input(moveHigh(run.inputPath.isEmpty() ? ::open("/dev/null", O_RDONLY | O_CLOEXEC)
                                              : ::open(run.inputPath.constData(), O_RDONLY | O_CLOEXEC)));
    // A failure here returns before any pipe or child exists. The Fd objects close whatever was
    // already opened.
    if (input.get() < 0) {
        result.failure = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    std::vector<Fd> folders;
    for (const Mount &m : run.mounts) {
        // O_PATH opens the folder only as a handle for --bind-fd, so the host path is resolved
        // here, outside the sandbox.
        folders.emplace_back(moveHigh(::open(m.hostPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)));
        if (folders.back().get() < 0) {
            result.failure = QString::fromLocal8Bit(std::strerror(errno));
            return result;
        }
    }
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        result.failure = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    // Only the write end goes high because the child needs it. The read end stays with this
    // process.
    Fd outRead(outPipe[0]), outWrite(moveHigh(outPipe[1]));
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        result.failure = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    Fd errRead(errPipe[0]), errWrite(moveHigh(errPipe[1]));

    const BoxLimits &l = run.limits;
    // The command runs under a shell as the namespace's first process, which waits for it: its processor
    // time and memory then reach this process with the sandbox's end (bubblewrap's own first process leaves
    // them behind), and the command itself meets signals as any process does (the first one ignores those
    // it does not handle).
    std::vector<QByteArray> args = {bwrap,
                                    "--unshare-all",
                                    "--unshare-user",
                                    "--disable-userns",
                                    "--die-with-parent",
                                    "--new-session",
                                    "--as-pid-1",
                                    "--ro-bind",
                                    "/usr",
                                    "/usr"};
    addSystemFolders(args);
    // /tmp is a fresh tmpfs limited to tmpBytes.
    args.insert(args.end(), {"--proc", "/proc", "--dev", "/dev", "--size", QByteArray::number(l.tmpBytes),
                             "--tmpfs", "/tmp"});
    // The child places mount i at descriptor 3 + i, and bwrap binds it at its inside path,
    // read-write or read-only as asked.
    for (size_t i = 0; i < run.mounts.size(); ++i)
        args.insert(args.end(), {run.mounts[i].writable ? "--bind-fd" : "--ro-bind-fd",
                                 QByteArray::number(int(3 + i)), run.mounts[i].inside});
    // The shell gets "sh" as $0 and prlimit with its arguments as $@, and exits with their status.
    // The processor limit is soft at cpuSeconds and hard one second later, e.g. --cpu=2:3, so the
    // soft limit's signal comes first.
    args.insert(args.end(),
                {"--remount-ro",
                 "/dev",
                 "--remount-ro",
                 "/",
                 "--chdir",
                 run.workingFolder,
                 "--clearenv",
                 "--setenv",
                 "PATH",
                 "/usr/bin:/bin",
                 "--setenv",
                 "HOME",
                 "/tmp",
                 "--setenv",
                 "LC_ALL",
                 "C.UTF-8",
                 "--setenv",
                 "TMPDIR",
                 "/tmp",
                 "--",
                 "/bin/sh",
                 "-c",
                 "\"$@\"; exit $?",
                 "sh",
                 prlimit,
                 "--nproc=" + QByteArray::number(l.processes),
                 "--as=" + QByteArray::number(l.memoryBytes),
                 "--cpu=" + QByteArray::number(l.cpuSeconds) + ":" + QByteArray::number(l.cpuSeconds + 1),
                 "--fsize=" + QByteArray::number(l.fileBytes),
                 "--core=0",
                 "--"});
    args.insert(args.end(), run.command.begin(), run.command.end());
    // argv points into the buffers of args, which stays alive through the fork until the exec.
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // bwrap gets an empty environment. The command's variables are set by --setenv.
    char *envp[] = {nullptr};

    // The child reports a failure before its exec through this pipe; a successful exec closes it.
    int execPipe[2];
    if (::pipe2(execPipe, O_CLOEXEC) != 0) {
        result.failure = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    Fd execRead(execPipe[0]), execWrite(moveHigh(execPipe[1]));
    sigset_t noSignals;
    // The child clears its signal mask before exec, because a mask blocked in the calling thread
    // would otherwise pass through fork and exec into the sandbox.
    sigemptyset(&noSignals);

    // Between fork and exec only calls that are safe in a child of a threaded process.
    const bool root = ::geteuid() == 0;
    // Read before fork, so the child only uses plain values.
    const int mountCount = int(folders.size());
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.failure = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    if (pid == 0) {
        const int report = execWrite.get();
        // Sends errno down the report pipe and exits with 127. The parent tells a failure before
        // exec from a running command by whether that pipe yields any bytes.
        const auto fail = [report] {
            const int error = errno;
            [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
            ::_exit(127);
        };
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // the sandbox ends with the program that started it
        // Every source is at 100 or above, so no dup2 onto 0, 1, 2 or 3 onward overwrites a source
        // not yet copied.
        if (::dup2(input.get(), 0) < 0 || ::dup2(outWrite.get(), 1) < 0 || ::dup2(errWrite.get(), 2) < 0)
            fail();
        for (int i = 0; i < mountCount; ++i)
            if (::dup2(folders[size_t(i)].get(), 3 + i) < 0)
                fail();
        // Everything else closed, but the report (close-on-exec, above the others).
        ::close_range(unsigned(3 + mountCount), unsigned(report - 1), 0);
        ::close_range(unsigned(report + 1), ~0U, 0);
        // setgroups and setgid must come before setuid, because after root is given up the groups
        // can no longer be changed.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            fail();
        ::signal(SIGPIPE, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
        ::execve(argv[0], argv.data(), envp);
        // Reached only when execve fails.
        fail();
    }
    // The parent closes its copies of the child's ends, so the pipes reach end of file once every
    // process in the sandbox has closed them.
    outWrite.reset();
    errWrite.reset();
    execWrite.reset();
    input.reset();
    folders.clear();
    int childError = 0;
    ssize_t reported;
    // read gives 0 when the exec closed the report pipe, and an errno value when the child failed
    // before it.
    while ((reported = ::read(execRead.get(), &childError, sizeof childError)) < 0 && errno == EINTR) {
    }
    if (reported > 0) {
        // The failed child is reaped at once so it leaves no zombie.
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        result.failure = QString::fromLocal8Bit(std::strerror(childError));
        return result;
    }

    // The wall deadline starts once the exec has succeeded, and it covers bwrap's setup as well as
    // the command.
    const auto deadline = Clock::now() + std::chrono::milliseconds(l.wallMilliseconds);
    BoxResult::End stopped = BoxResult::End::Exited;
    // Only the first reason is kept, so a later cancellation does not replace an earlier timeout.
    // Killing both the negative pid and the pid reaches the whole process group and the child
    // itself.
    const auto stop = [&](BoxResult::End why) {
        if (stopped == BoxResult::End::Exited) {
            stopped = why;
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
        }
    };
    ::fcntl(outRead.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(errRead.get(), F_SETFL, O_NONBLOCK);
    char buffer[65536];
    while (outRead.get() >= 0 || errRead.get() >= 0) {
        pollfd fds[2];
        nfds_t n = 0;
        for (Fd *fd : {&outRead, &errRead})
            if (fd->get() >= 0)
                fds[n++] = {fd->get(), POLLIN, 0};
        int wait = 50; // a cancellation is seen within this time
        // Once stopped, the deadline is no longer checked, and the loop only drains the pipes
        // until they close.
        if (stopped == BoxResult::End::Exited) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                stop(BoxResult::End::WallTime);
                // Skips this round's poll so the descriptors are checked again right after the
                // kill.
                continue;
            }
            // The wait is 50 ms or the time left before the deadline, whichever is smaller; with
            // 30 ms left it waits 30.
            wait = int(std::min<long long>(wait, left));
        }
        const int ready = ::poll(fds, n, wait);
        if (ready < 0 && errno != EINTR)
            break;
        if (cancel && cancel->load())
            stop(BoxResult::End::Cancelled);
        for (nfds_t i = 0; i < n && ready > 0; ++i) {
            if (fds[i].revents == 0)
                continue;
            Fd &fd = fds[i].fd == outRead.get() ? outRead : errRead;
            QByteArray &into = &fd == &outRead ? result.output : result.errors;
            const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
            // End of file or a real read error closes that side. The loop ends when both sides are
            // closed.
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                fd.reset();
                continue;
            }
            if (got < 0)
                continue;
            // Output and errors share one limit, and bytes past it are dropped. With a limit of
            // 1000, 900 already held and 300 read, 100 are kept.
            const qint64 room = l.outputBytes - result.output.size() - result.errors.size();
            into.append(buffer, int(qMin<qint64>(got, qMax<qint64>(room, 0))));
            if (got > room && l.stopAtOutputLimit)
                stop(BoxResult::End::OutputLimit);
        }
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // User and system time are added, so 1.2 s user and 0.3 s system give 1.5.
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // ru_maxrss is in kilobytes on Linux, hence the factor of 1024.
    result.peakMemoryBytes = qint64(usage.ru_maxrss) * 1024;
    // When this process did the killing, its own reason is reported, not the SIGKILL that
    // followed.
    if (stopped != BoxResult::End::Exited) {
        result.end = stopped;
    } else if (WIFSIGNALED(status)) {
        result.end = BoxResult::End::Signalled;
        result.signal = WTERMSIG(status);
    } else if (WEXITSTATUS(status) > 128 && WEXITSTATUS(status) < 128 + 65) {
        // bubblewrap gives a command ended by signal n as the status 128 + n
        result.end = BoxResult::End::Signalled;
        // A status of 139 becomes signal 11.
        result.signal = WEXITSTATUS(status) - 128;
    } else {
        result.end = BoxResult::End::Exited;
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

} // namespace checking
