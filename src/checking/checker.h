#pragma once
// A student's program checked: compiled as C++17 by the system's g++ and run on the task's tests, both in the
// sandbox (sandbox.h). Used by the player ("Провери") and by zorvik-setup (the author's solutions).
#include "checking/compare.h"
#include "checking/sandbox.h"
#include "content/lesson_data.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

namespace checking {

// One test of a task: the input given to the program and the output expected of it.
struct TestCase {
    QByteArray input;
    QByteArray expected;
    bool exact = false; // byte for byte; otherwise word by word
};

// A lesson's tests of a task as the checker takes them.
std::vector<TestCase> testCases(const QVector<content::TaskTest> &tests);

struct TestResult {
    enum class Verdict {
        Passed,
        WrongAnswer, // difference says where
        TimeLimit,   // processor or wall time
        MemoryLimit, //
        OutputLimit, // more output than the limit
        Signal,      // ended by a signal (signal)
        ExitCode,    // ended with a status other than 0 (exitCode)
        NotRun,      // the check was cancelled, or the sandbox failed
    };
    Verdict verdict = Verdict::NotRun;
    QByteArray output, errors;
    int exitCode = 0;
    int signal = 0;
    double cpuSeconds = 0;
    Difference difference;
};

// A line the compiler gave about the answer, with the place it names (0 when it names none).
struct CompilerLine {
    QString text;
    int line = 0;
    int column = 0;
};

struct CheckResult {
    enum class Stage {
        Unavailable,    // nothing ran: reason says why (no g++, no bubblewrap, no sandbox possible)
        Empty,          // the answer holds nothing but blanks
        TooLong,        // the answer is longer than the checker takes
        CompileError,   // compilerLines
        CompileTimeout, // the compiler passed its time
        CompileStopped, // the compiler ended otherwise (memory, output, a signal); compilerLines
        Tested,         // tests
        Cancelled,      //
    };
    Stage stage = Stage::Unavailable;
    QString reason;
    std::vector<CompilerLine> compilerLines;
    std::vector<TestResult> tests;
    int passed() const;
};

struct CheckOptions {
    BoxLimits run;                       // each test
    BoxLimits compile = compileLimits(); // the compiler
    qint64 maxSourceBytes = 1 << 20;
    bool precompiledHeaders = true; // the standard headers of the answer kept compiled in the cache folder
    QString cacheFolder;            // empty: the user's cache folder

    static BoxLimits compileLimits();
};

// What is missing for a check: the Debian package to install ("g++", "bubblewrap"), or empty when both are
// there. Cheap (looks for two programs).
QString missingPackage();

// Compiles `source` and runs it on `tests`, stopping early when `cancel` becomes true. Blocks the calling
// thread; safe to call from any thread.
CheckResult checkProgram(const QByteArray &source, const std::vector<TestCase> &tests,
                         const CheckOptions &options = {}, const std::atomic<bool> *cancel = nullptr);

// The file name the compiler's lines give the answer (main.cpp:3:5: error: ...).
extern const char *const kSourceName;

} // namespace checking
