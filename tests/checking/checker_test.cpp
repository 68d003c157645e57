// A program checked as the student's answer is: compiled and run in the sandbox on real tests.
#include "check_fixture.h"

#include "as_user.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace checking;
using testing_support::checkSource;
using testing_support::kSum;
using V = TestResult::Verdict;

namespace {

// The second case ends neither input nor expected output with a line end, so it passes only under
// word-by-word comparison. The third needs 64-bit arithmetic, since 1000000000000 + 1 is beyond a
// 32-bit int.
const std::vector<TestCase> kSumTests = {
    {"2 3\n", "5\n"}, {"-7 7", "0"}, {"1000000000000 1\n", "1000000000001\n"}};

TEST(Checker, CorrectProgramPassesEveryTest) {
    const CheckResult r = checkSource(kSum, kSumTests);
    // The stage must be Tested before the per-test results mean anything; on failure the reason is
    // printed to show what stopped the check.
    ASSERT_EQ(r.stage, CheckResult::Stage::Tested) << r.reason.toStdString();
    ASSERT_EQ(r.tests.size(), 3u);
    EXPECT_EQ(r.passed(), 3);
    // The output is kept as the program wrote it, trailing line end included.
    EXPECT_EQ(r.tests[0].output, "5\n");
}

TEST(Checker, WrongOutputNamesTheFirstDifferingWord) {
    const QByteArray source = "#include <iostream>\nint main(){ long long a,b; std::cin>>a>>b;\n"
                              "  std::cout << \"sum:\\n\" << a-b << \"\\n\"; }\n";
    // For input "2 3" the answer prints "sum:\n-1\n". The first word "sum:" matches, the second
    // gives "5" against "-1", and -1 starts the produced output's second line.
    const CheckResult r = checkSource(source, {{"2 3", "sum:\n5\n"}});
    ASSERT_EQ(r.stage, CheckResult::Stage::Tested);
    ASSERT_EQ(r.tests[0].verdict, V::WrongAnswer);
    const Difference &d = r.tests[0].difference;
    EXPECT_EQ(d.expected, "5");
    EXPECT_EQ(d.produced, "-1");
    EXPECT_EQ(d.producedAt.line, 2);
    EXPECT_EQ(d.producedAt.column, 1);
}

TEST(Checker, CompilerLinesNameTheirLineInTheAnswer) {
    const QByteArray source = "#include <iostream>\nint main() {\n    int x = y + 1;\n    return x;\n}\n";
    const CheckResult r = checkSource(source, kSumTests);
    ASSERT_EQ(r.stage, CheckResult::Stage::CompileError);
    ASSERT_FALSE(r.compilerLines.empty());
    // The compiler may also print notes or warnings, so the test looks for the first line
    // mentioning "error".
    const auto error = std::find_if(r.compilerLines.begin(), r.compilerLines.end(),
                                    [](const CompilerLine &l) { return l.text.contains("error"); });
    ASSERT_NE(error, r.compilerLines.end());
    EXPECT_EQ(error->line, 3);
    EXPECT_TRUE(error->text.startsWith("main.cpp:3:")) << error->text.toStdString();
    // After a compile error no test is run.
    EXPECT_TRUE(r.tests.empty());
}

// Each of these answers nothing that runs: the verdict says why, and no compiler is started.
TEST(Checker, NothingToCompileIsSaidAtOnce) {
    EXPECT_EQ(checkSource("", kSumTests).stage, CheckResult::Stage::Empty);
    EXPECT_EQ(checkSource(" \r\n\t ", kSumTests).stage, CheckResult::Stage::Empty);
    // 10 << 20 bytes is 10 MiB of 'x', expected to be over the length limit.
    EXPECT_EQ(checkSource(QByteArray(10 << 20, 'x'), kSumTests).stage, CheckResult::Stage::TooLong);
}

// Bytes that are no program: NUL bytes and invalid UTF-8 in the source.
TEST(Checker, BrokenBytesInTheAnswerAreACompileError) {
    static const char source[] = "int main() { \0\0 \xff\xfe return 0 }\n";
    // The length drops only the NUL the literal adds at its end. The embedded NUL bytes stay,
    // which a plain char* constructor would cut off at the first one.
    const CheckResult r = checkSource(QByteArray(source, sizeof source - 1), kSumTests);
    EXPECT_EQ(r.stage, CheckResult::Stage::CompileError);
    EXPECT_FALSE(r.compilerLines.empty());
}

TEST(Checker, ExactTestComparesEveryByte) {
    const QByteArray source = "#include <cstdio>\nint main(){ std::printf(\"a  b\\n\"); }\n";
    // The third field marks a test as exact. The program prints "a  b\n" with two spaces. The
    // first test compares words, the second bytes against one space, and the third bytes against
    // two.
    const CheckResult r =
        checkSource(source, {{"", "a b\n", false}, {"", "a b\n", true}, {"", "a  b\n", true}});
    ASSERT_EQ(r.stage, CheckResult::Stage::Tested);
    EXPECT_EQ(r.tests[0].verdict, V::Passed);
    EXPECT_EQ(r.tests[1].verdict, V::WrongAnswer);
    // "a" and the first space match, and the third byte is the second space where 'b' was
    // expected.
    EXPECT_EQ(r.tests[1].difference.producedAt.column, 3);
    EXPECT_EQ(r.tests[2].verdict, V::Passed);
}

TEST(Checker, RunsAsAUserWhoIsNotRoot) {
    const std::string failure = testing_support::asUserNotRoot([] {
        // The cache folder is made inside the lambda, so it belongs to the user the lambda runs
        // as.
        QTemporaryDir cache;
        CheckOptions options;
        options.cacheFolder = cache.path();
        const CheckResult r = checkProgram(kSum, kSumTests, options);
        if (r.stage != CheckResult::Stage::Tested)
            return "not tested: " + r.reason.toStdString();
        // An empty string means all three tests passed; anything else is the failure message.
        return r.passed() == 3 ? std::string() : "passed " + std::to_string(r.passed());
    });
    EXPECT_EQ(failure, "");
}

} // namespace
