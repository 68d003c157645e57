#pragma once
// Checking programs in tests: one cache of compiled headers for the whole build (its first use builds it).
#include "checking/checker.h"

#include <ostream>

namespace checking {
// GoogleTest names the stages and verdicts.
inline void PrintTo(CheckResult::Stage stage, std::ostream *out) {
    static const char *const names[] = {"Unavailable",    "Empty",          "TooLong", "CompileError",
                                        "CompileTimeout", "CompileStopped", "Tested",  "Cancelled"};
    *out << names[int(stage)];
}
inline void PrintTo(TestResult::Verdict verdict, std::ostream *out) {
    static const char *const names[] = {"Passed",      "WrongAnswer", "TimeLimit", "MemoryLimit",
                                        "OutputLimit", "Signal",      "ExitCode",  "NotRun"};
    *out << names[int(verdict)];
}
} // namespace checking

namespace testing_support {

// A program that adds two whole numbers.
inline const QByteArray kSum = "#include <iostream>\n"
                               "using namespace std;\n"
                               "int main() {\n"
                               "    long long a, b;\n"
                               "    cin >> a >> b;\n"
                               "    cout << a + b << endl;\n"
                               "}\n";

inline checking::CheckOptions checkOptions() {
    checking::CheckOptions options;
    options.cacheFolder = QStringLiteral(ZORVIK_BINARY_DIR "/test-header-cache");
    return options;
}

inline checking::CheckResult checkSource(const QByteArray &source,
                                         const std::vector<checking::TestCase> &tests,
                                         const checking::CheckOptions &options = checkOptions()) {
    return checking::checkProgram(source, tests, options);
}

} // namespace testing_support
