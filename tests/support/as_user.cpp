#include "as_user.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::string asUserNotRoot(const std::function<std::string()> &work) {
    if (::geteuid() != 0)
        return work();
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe to the child";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "cannot fork";
    if (pid == 0) {
        ::close(pipe[0]);
        constexpr uid_t kNobody = 65534;
        std::string result;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
            ::geteuid() == 0)
            result = std::string("cannot drop to an unprivileged user: ") + std::strerror(errno);
        else
            result = work();
        const char *p = result.data();
        size_t left = result.size();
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
    while ((n = ::read(pipe[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            result.append(buffer, size_t(n));
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return result + "the child ended by signal " + std::to_string(WTERMSIG(status));
    return result;
}

} // namespace testing_support
