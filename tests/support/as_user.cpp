/*
 * Runs test work as another user, or without further user namespaces, in forked children. inChild
 * forks, runs a set-up step and then the work in the child, and sends the child's text back
 * through a pipe. The parent reads it to the end and reaps the child. asUserNotRoot and asUser
 * drop privileges in the set-up step. withoutUserNamespaces nests two user namespaces and caps the
 * count between them.
 */
#include "as_user.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Runs `work` in a forked child after `setUp` (which returns an empty text when it succeeded) and returns
// what it returned, or what went wrong.
std::string inChild(const std::function<std::string()> &setUp, const std::function<std::string()> &work) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe to the child";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "cannot fork";
    if (pid == 0) {
        ::close(pipe[0]);
        // A non-empty text from setUp becomes the result, and work is never run.
        std::string result = setUp();
        if (result.empty())
            result = work();
        const char *p = result.data();
        size_t left = result.size();
        // Partial writes are continued from where they stopped. An error ends the loop, so the
        // parent gets whatever part arrived.
        while (left > 0) {
            const ssize_t n = ::write(pipe[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= size_t(n);
        }
        ::_exit(0); // no destructors of the parent's objects, no test report of its own
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    // Reading stops at end of file, which comes only when the child's write end closes at its
    // exit, because the parent closed its own copy first. EINTR is retried.
    while ((n = ::read(pipe[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            result.append(buffer, size_t(n));
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A crash appends the signal number, so a crashed child never returns the empty text callers
    // read as success. Exit codes are not inspected.
    if (WIFSIGNALED(status))
        return result + "the child ended by signal " + std::to_string(WTERMSIG(status));
    return result;
}

bool writeText(const char *path, const std::string &text) {
    // There is no O_CREAT: the /proc file must already exist.
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return ::close(fd) == 0 && written;
}

// A user namespace of its own, the caller being `inside` there.
std::string enterUserNamespace(unsigned inside) {
    // Read before unshare, because inside the new namespace the ids are no longer the outer ones
    // until the maps are written.
    const unsigned uid = ::geteuid(), gid = ::getegid();
    if (::unshare(CLONE_NEWUSER) != 0)
        return kCannotSetUp + "unshare: " + std::strerror(errno);
    // setgroups has to be denied before an unprivileged process may write gid_map. Each map gives
    // one id: `inside` maps to the caller's outer id, count 1.
    if (!writeText("/proc/self/setgroups", "deny") ||
        !writeText("/proc/self/uid_map", std::to_string(inside) + " " + std::to_string(uid) + " 1") ||
        !writeText("/proc/self/gid_map", std::to_string(inside) + " " + std::to_string(gid) + " 1"))
        return kCannotSetUp + "the user map: " + std::strerror(errno);
    return {};
}

} // namespace

std::string asUserNotRoot(const std::function<std::string()> &work) {
    // Without root the work runs in this very process, with no fork.
    if (::geteuid() != 0)
        return work();
    return inChild(
        [] {
            constexpr uid_t kNobody = 65534;
            // The group is set before the user, since after setuid the process can no longer
            // change it. The geteuid check confirms root was really left.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
                ::geteuid() == 0)
                return std::string("cannot drop to an unprivileged user: ") + std::strerror(errno);
            return std::string();
        },
        work);
}

std::string asUser(unsigned uid, const std::function<std::string()> &work) {
    if (::geteuid() != 0)
        return kNotRoot;
    return inChild(
        [uid] {
            // The group id is taken equal to the user id.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(uid)) != 0 || ::setuid(uid_t(uid)) != 0 ||
                ::geteuid() != uid)
                return std::string("cannot become user ") + std::to_string(uid) + ": " + std::strerror(errno);
            return std::string();
        },
        work);
}

std::string withoutUserNamespaces(const std::function<std::string()> &work) {
    return inChild(
        [] {
            // The outer namespace allows one namespace below it, which the inner one takes.
            std::string failed = enterUserNamespace(0);
            // Written in the first namespace, where the caller is 0. The second
            // enterUserNamespace(1000) then uses up the single namespace allowed, so work, running
            // as 1000, can make none.
            if (failed.empty() && !writeText("/proc/sys/user/max_user_namespaces", "1"))
                failed = kCannotSetUp + "max_user_namespaces: " + std::strerror(errno);
            if (failed.empty())
                failed = enterUserNamespace(1000);
            return failed;
        },
        work);
}

} // namespace testing_support
