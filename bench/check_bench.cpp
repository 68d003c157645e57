// What "Провери" costs: a check of a 30-line answer on 5 tests (compiled and run in the sandbox, the
// compiled standard headers at hand), beside the bare floor in the same run: g++ on the same file with the
// same language and optimisation, then the program run 5 times on the same inputs, with nothing around them.
#include "checking/checker.h"
#include "checking/header_cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// 30 lines, as a student writes them: the sum of the digits of each number, and the largest.
const QByteArray kAnswer = R"(#include <iostream>
using namespace std;

// The sum of the digits of n.
int digitSum(long long n) {
    if (n < 0)
        n = -n;
    int s = 0;
    while (n > 0) {
        s += n % 10;
        n /= 10;
    }
    return s;
}

int main() {
    int count;
    cin >> count;
    int largest = -1;
    int i = 0;
    while (i < count) {
        long long n;
        cin >> n;
        int s = digitSum(n);
        cout << s << endl;
        if (s > largest)
            largest = s;
        i++;
    }
    cout << "max " << largest << endl;
    return 0;
}
)";

const std::vector<checking::TestCase> kTests = {
    {"3\n12 345 6789\n", "3\n12\n30\nmax 30\n"}, {"1\n0\n", "0\nmax 0\n"},
    {"2\n-19 19\n", "10\n10\nmax 10\n"},         {"4\n1 22 333 4444\n", "1\n4\n9\n16\nmax 16\n"},
    {"1\n999999999999\n", "108\nmax 108\n"},
};

// Runs a program to its end, its standard input from a file; false when it fails.
bool runToEnd(const std::vector<std::string> &argv, const std::string &input = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    const bool spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The floor: g++ on the answer, then 5 plain runs.
void CheckFloorGccAndFiveRuns(benchmark::State &state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    QFile source(dir.filePath(QStringLiteral("main.cpp")));
    source.open(QIODevice::WriteOnly);
    source.write(kAnswer);
    source.close();
    for (size_t i = 0; i < kTests.size(); ++i) {
        QFile input(dir.filePath(QStringLiteral("input-%1").arg(i)));
        input.open(QIODevice::WriteOnly);
        input.write(kTests[i].input);
    }
    const std::string gxx = "/usr/bin/g++";
    for (auto _ : state) {
        if (!runToEnd({gxx, checking::kLanguageFlags[0], checking::kLanguageFlags[1], "-o", folder + "/prog",
                       folder + "/main.cpp"})) {
            state.SkipWithError("g++ failed");
            return;
        }
        for (size_t i = 0; i < kTests.size(); ++i)
            runToEnd({folder + "/prog"}, folder + "/input-" + std::to_string(i));
    }
}
BENCHMARK(CheckFloorGccAndFiveRuns)->Unit(benchmark::kMillisecond)->Iterations(10);

// The check as "Провери" makes it, the compiled headers built before the timing.
void CheckThirtyLinesFiveTests(benchmark::State &state) {
    if (!checking::missingPackage().isEmpty()) {
        state.SkipWithError("g++ or bubblewrap is not installed");
        return;
    }
    QTemporaryDir cache;
    QFile::setPermissions(cache.path(), QFile::permissions(cache.path()) | QFile::ExeOther);
    checking::CheckOptions options;
    options.cacheFolder = cache.path();
    const checking::CheckResult warm = checking::checkProgram(kAnswer, kTests, options);
    if (warm.passed() != int(kTests.size())) {
        state.SkipWithError(("the answer did not pass: " + warm.reason).toUtf8().constData());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(checking::checkProgram(kAnswer, kTests, options));
}
BENCHMARK(CheckThirtyLinesFiveTests)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
