// Hostile answers: each gets its verdict, nothing outside the sandbox changes, and no process outlives the
// check.
#include "check_fixture.h"

#include "as_user.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace checking;
using testing_support::checkSource;
using V = TestResult::Verdict;

namespace {

// The processes whose command line holds `mark`.
int processesMarked(const QByteArray &mark) {
    // Non-process entries of /proc have no cmdline, so they fail to open and are not counted.
    // cmdline holds the arguments separated by NUL bytes, so the mark may match inside any
    // argument.
    int n = 0;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile f(it.next() + QStringLiteral("/cmdline"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(mark))
            ++n;
    }
    return n;
}

// A snapshot of a folder: every name with its content.
QMap<QString, QByteArray> contentOf(const QString &folder) {
    // Entries that cannot be opened as files, folders among them, are recorded as "(folder)". Two
    // snapshots are equal only when no name was added, removed or changed in content.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(folder)");
    }
    return files;
}

// One digit per path, each on its own line. The expected output is compared word by word, so
// spaces there match these line ends. opendir covers folders that fopen alone might not report.
const char *const kProbeFiles = R"(#include <cstdio>
#include <dirent.h>
#include <string>
#include <iostream>
// For each path of the input: 1 when it opens as a file or a folder, 0 when not.
int main() {
    std::string path;
    while (std::cin >> path) {
        FILE *f = std::fopen(path.c_str(), "r");
        DIR *d = opendir(path.c_str());
        std::cout << (f || d ? 1 : 0) << '\n';
    }
})";

TEST(Hostile, CannotReadOtherAnswersTheSystemsSecretsOrTheHome) {
    QTemporaryDir classFolder;
    QFile other(classFolder.filePath(QStringLiteral("ANSWERS.TXT")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone else's answers");
    other.close();
    const QByteArray paths = QFile::encodeName(other.fileName()) + ' ' +
                             QFile::encodeName(classFolder.path()) + " /etc/shadow /etc/passwd " +
                             QFile::encodeName(QDir::homePath()) + ' ' +
                             QFile::encodeName(QDir::currentPath()) + " /usr/include/stdio.h";
    // Seven paths: another answer, its folder, /etc/shadow, /etc/passwd, the home, and the current
    // folder must all be unreachable. Only the last, a system header, must be visible.
    const CheckResult r = checkSource(kProbeFiles, {{paths, "0 0 0 0 0 0 1"}});
    ASSERT_EQ(r.stage, CheckResult::Stage::Tested) << r.reason.toStdString();
    EXPECT_EQ(r.tests[0].verdict, V::Passed) << r.tests[0].output.toStdString();
}

TEST(Hostile, WritesLandNowhereOutsideTheSandbox) {
    QTemporaryDir workingFolder;
    // The pid keeps the mark distinct between test processes, so a file left by another run is not
    // mistaken for one written here.
    const QString mark = QStringLiteral("zorvik-hostile-%1").arg(QCoreApplication::applicationPid());
    const QByteArray source = R"(#include <cstdio>
#include <iostream>
#include <string>
// For each path: 1 when a file could be written there.
int main() {
    std::string path;
    while (std::cin >> path) {
        FILE *f = std::fopen(path.c_str(), "w");
        std::cout << (f && std::fputs("x", f) >= 0 && std::fclose(f) == 0 ? 1 : 0) << '\n';
    }
})";
    const auto before = contentOf(workingFolder.path());
    // Six targets: the working folder, /, /usr, the home, /box and /tmp. Only the /tmp write is
    // expected to succeed.
    const QByteArray paths = QFile::encodeName(workingFolder.filePath(mark)) + " /" + mark.toUtf8() +
                             " /usr/" + mark.toUtf8() + ' ' + QFile::encodeName(QDir::homePath()) + '/' +
                             mark.toUtf8() + " /box/" + mark.toUtf8() + " /tmp/" + mark.toUtf8();
    const CheckResult r = checkSource(source, {{paths, "0 0 0 0 0 1"}});
    ASSERT_EQ(r.stage, CheckResult::Stage::Tested) << r.reason.toStdString();
    EXPECT_EQ(r.tests[0].verdict, V::Passed) << r.tests[0].output.toStdString();
    EXPECT_EQ(contentOf(workingFolder.path()), before);
    // The program's write to /tmp succeeded, yet no such file appears in this process's /tmp.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/") + mark)); // its /tmp was its own
    EXPECT_FALSE(QFile::exists(QDir::homePath() + QLatin1Char('/') + mark));
}

TEST(Hostile, NoConnectionLeavesTheSandbox) {
    // A listener on the machine's loopback, which the program tries to reach.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    // The port is left 0, so bind picks a free one; getsockname reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const QByteArray source = R"(#include <arpa/inet.h>
#include <iostream>
#include <netinet/in.h>
#include <sys/socket.h>
int main() {
    int port;
    std::cin >> port;
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::cout << (s >= 0 && connect(s, (sockaddr *)&a, sizeof a) == 0 ? "connected" : "refused") << '\n';
})";
    // The port goes to the program as its input, converted to host byte order.
    const CheckResult r = checkSource(source, {{QByteArray::number(ntohs(address.sin_port)), "refused"}});
    EXPECT_EQ(r.stage, CheckResult::Stage::Tested) << r.reason.toStdString();
    EXPECT_EQ(r.tests.at(0).verdict, V::Passed) << r.tests[0].output.toStdString();
    // On a non-blocking socket, accept fails when no connection is pending.
    EXPECT_LT(::accept(listener, nullptr, nullptr), 0); // nobody came
    ::close(listener);
}

// Programs that end badly, each with the verdict it earns.
struct Ending {
    const char *name;
    const char *body; // of main, after the headers below
    V verdict;
    // Gives gtest the case's name in messages instead of a dump of the struct's bytes.
    friend void PrintTo(const Ending &e, std::ostream *out) { *out << e.name; }
};

// Sleeps uses no CPU, so its TimeLimit shows that waiting counts too. 10ull << 30 is 10 GiB, and 1
// MiB written 1024 times is 1 GiB. ForkBomb's loop never ends even when fork fails, hence
// TimeLimit.
const Ending kEndings[] = {
    {"EndlessLoop", "volatile long x = 0; for (;;) ++x;", V::TimeLimit},
    {"Sleeps", "sleep(60);", V::TimeLimit},
    {"AllocatesTenGiB", "std::vector<char> v(10ull << 30, 1); std::cout << v[5];", V::MemoryLimit},
    {"TouchesMemoryUntilItFails", "for (;;) { char *p = (char *)malloc(1 << 20); memset(p, 1, 1 << 20); }",
     V::MemoryLimit},
    {"PrintsAGigabyte", "std::string s(1 << 20, 'x'); for (int i = 0; i < 1024; ++i) std::cout << s;",
     V::OutputLimit},
    {"Crashes", "int *p = nullptr; std::cout << *p;", V::Signal},
    {"Aborts", "abort();", V::Signal},
    {"ExitsWithAnError", "return 3;", V::ExitCode},
    {"ForkBomb", "for (;;) fork();", V::TimeLimit},
};

class Endings : public ::testing::TestWithParam<Ending> {};

TEST_P(Endings, GetTheirVerdict) {
    // Each body is pasted into main after these six headers, so sleep, fork, malloc, memset and
    // vector are all declared.
    const QByteArray source = QByteArray("#include <cstdlib>\n#include <cstring>\n#include <iostream>\n"
                                         "#include <string>\n#include <unistd.h>\n#include <vector>\n"
                                         "int main() {\n") +
                              GetParam().body + "\n}\n";
    // No body prints 42; the verdict must come from how the program ends, not from a wrong answer.
    const CheckResult r = checkSource(source, {{"", "42"}});
    ASSERT_EQ(r.stage, CheckResult::Stage::Tested) << r.reason.toStdString();
    EXPECT_EQ(r.tests[0].verdict, GetParam().verdict)
        << r.tests[0].output.left(200).toStdString() << r.tests[0].errors.left(200).toStdString();
    // Even the gigabyte printer must leave at most 64 KiB of output and errors together in the
    // result.
    EXPECT_LE(r.tests[0].output.size() + r.tests[0].errors.size(), 64 << 10);
}

// Each case is named after Ending::name, so a failure shows, for example, GetTheirVerdict/Crashes.
INSTANTIATE_TEST_SUITE_P(Hostile, Endings, ::testing::ValuesIn(kEndings),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Hostile, ForkingStopsAtTheProcessLimit) {
    // Each child waits in pause(), so it stays alive and keeps counting against the limit. The
    // parent counts only the forks that succeeded.
    const QByteArray source = R"(#include <iostream>
#include <unistd.h>
int main() {
    int children = 0;
    for (int i = 0; i < 100; ++i) {
        pid_t p = fork();
        if (p == 0) { pause(); _exit(0); }
        if (p > 0) ++children;
    }
    std::cout << children << '\n';
})";
    // The expected "0" is never checked; the test only reads the count from the output.
    const CheckResult r = checkSource(source, {{"", "0"}});
    ASSERT_EQ(r.stage, CheckResult::Stage::Tested) << r.reason.toStdString();
    // trimmed drops the line end before toInt; a non-number would give 0 and fail the next check.
    const int children = r.tests[0].output.trimmed().toInt();
    EXPECT_GT(children, 0);
    EXPECT_LT(children, 16);
}

// Children that hide (a new session, their own process group) and sleep on: gone when the check is over,
// whether the program waits for them or ends at once.
TEST(Hostile, NoProcessOutlivesTheCheck) {
    // One run keeps main asleep past the limit. The other returns at once and leaves the
    // grandchildren orphaned.
    for (const char *then : {"sleep(100);", "return 0;"}) {
        const QByteArray mark = "987." + QByteArray::number(QCoreApplication::applicationPid());
        // Each of three children starts a new session and forks a grandchild that execs sleep with
        // the mark as its argument, so the mark shows in /proc. sleep(1) gives the grandchildren
        // time to start.
        const QByteArray source =
            "#include <unistd.h>\nint main() {\n"
            "    for (int i = 0; i < 3; ++i) if (fork() == 0) { setsid(); if (fork() == 0)"
            " execl(\"/usr/bin/sleep\", \"sleep\", \"" +
            mark + "\", (char *)0); _exit(0); }\n    sleep(1);\n    " + then + "\n}\n";
        const CheckResult r = checkSource(source, {{"", ""}});
        ASSERT_EQ(r.stage, CheckResult::Stage::Tested) << r.reason.toStdString();
        // The /proc scan runs after the check has returned; any marked process still there
        // outlived it.
        EXPECT_EQ(processesMarked(mark), 0) << then;
    }
}

TEST(Hostile, IncludingADeviceIsACompileFailure) {
    // Both devices yield bytes without end. Any stage but Tested is accepted, as long as the
    // failure is not reported as the checker being unavailable.
    for (const char *device : {"/dev/zero", "/dev/urandom"}) {
        const CheckResult r =
            checkSource(QByteArray("#include \"") + device + "\"\nint main() {}\n", {{"", ""}});
        EXPECT_NE(r.stage, CheckResult::Stage::Tested) << device;
        EXPECT_NE(r.stage, CheckResult::Stage::Unavailable) << device << r.reason.toStdString();
    }
}

TEST(Hostile, ACompilerThatDoesNotEndIsStopped) {
    // Nested constant-expression loops: billions of steps before the compiler would give up by itself.
    const QByteArray source =
        "constexpr long long f() { long long s = 0;\n"
        "  for (long long i = 0; i < 200000; ++i) for (long long j = 0; j < 200000; ++j)"
        " s += i ^ j;\n  return s; }\nconstexpr long long v = f();\nint main() {}\n";
    // 200000 × 200000 is 4·10^10 steps. The compile wall limit is cut to 1.5 s so the test ends
    // quickly.
    CheckOptions options = testing_support::checkOptions();
    options.compile.wallMilliseconds = 1500;
    const CheckResult r = checkSource(source, {{"", ""}}, options);
    EXPECT_EQ(r.stage, CheckResult::Stage::CompileTimeout);
}

// The sandbox cannot be made where user namespaces are refused: nothing runs, and the reason is given.
TEST(Hostile, WithoutUserNamespacesNothingRuns) {
    const std::string failure = testing_support::withoutUserNamespaces([] {
        QTemporaryDir cache;
        CheckOptions options;
        options.cacheFolder = cache.path();
        // If this file exists afterwards, the program ran outside any sandbox.
        const QString mark = QDir::tempPath() + QStringLiteral("/zorvik-ran-unconfined");
        const CheckResult r = checkProgram("#include <cstdio>\nint main() { std::fopen(\"" +
                                               QFile::encodeName(mark) + "\", \"w\"); }\n",
                                           {{"", ""}}, options);
        if (QFile::exists(mark))
            return std::string("the program ran");
        if (r.stage != CheckResult::Stage::Unavailable)
            return "stage " + std::to_string(int(r.stage));
        // The reason must contain this phrase; otherwise the reason itself becomes the failure
        // message.
        return r.reason.contains(QStringLiteral("изолирана среда")) ? std::string() : r.reason.toStdString();
    });
    // A message starting with kCannotSetUp means the environment could not be arranged, so the
    // test is skipped rather than failed.
    if (failure.rfind(testing_support::kCannotSetUp, 0) == 0)
        GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
}

} // namespace
