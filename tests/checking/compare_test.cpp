// The program's output against the expected one: word by word, or byte by byte for an exact test.
#include "check_fixture.h"
#include "checking/compare.h"
#include "checking/header_cache.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace checking;

namespace {

struct TokenCase {
    const char *expected, *produced;
    bool same;
    const char *expectedWord, *producedWord; // the first differing words
    int producedLine, producedColumn;
};

TEST(Compare, WordByWordIgnoresBlanksAndLineEnds) {
    const TokenCase cases[] = {
        {"5\n", "5", true, "", "", 1, 1},
        {"1 2 3", "1\r\n2\t\t3\n\n", true, "", "", 1, 1},
        {"", "  \n", true, "", "", 1, 1},
        {"1 2 3", "1 2 4", false, "3", "4", 1, 5},
        {"1\n2\n3\n", "1\n2\n  33\n", false, "3", "33", 3, 3},
        {"1 2", "1", false, "2", "", 1, 2}, // the output ended early: its end is the place
        {"1", "1 2", false, "", "2", 1, 3}, // more than expected
        {"Hello", "hello", false, "Hello", "hello", 1, 1},
        {"\xd0\xb4\xd0\xb0", "\xd0\xb4\xd0\xb0", true, "", "", 1, 1}, // UTF-8 words compare as bytes
    };
    for (const TokenCase &c : cases) {
        const Difference d = compareTokens(c.expected, c.produced);
        SCOPED_TRACE(std::string(c.expected) + " | " + c.produced);
        EXPECT_EQ(d.same, c.same);
        if (c.same)
            continue;
        EXPECT_EQ(d.expected, QByteArray(c.expectedWord));
        EXPECT_EQ(d.produced, QByteArray(c.producedWord));
        EXPECT_EQ(d.producedAt.line, c.producedLine);
        EXPECT_EQ(d.producedAt.column, c.producedColumn);
        EXPECT_EQ(d.expectedEnded, *c.expectedWord == 0);
        EXPECT_EQ(d.producedEnded, *c.producedWord == 0);
    }
}

TEST(Compare, ExactNamesTheFirstDifferingByteAndItsLine) {
    EXPECT_TRUE(compareExact("a b\n", "a b\n").same);
    Difference d = compareExact("a b\nc d\n", "a b\nc  d\n");
    EXPECT_FALSE(d.same);
    EXPECT_EQ(d.producedAt.offset, 6);
    EXPECT_EQ(d.producedAt.line, 2);
    EXPECT_EQ(d.producedAt.column, 3);
    EXPECT_EQ(d.expected, "c d");
    EXPECT_EQ(d.produced, "c  d");
    d = compareExact("a\n", "a"); // a missing line end is a difference
    EXPECT_FALSE(d.same);
    EXPECT_TRUE(d.producedEnded);
    EXPECT_FALSE(d.expectedEnded);
    d = compareExact("a\n", "a\r\n");
    EXPECT_FALSE(d.same);
    EXPECT_EQ(d.producedAt.column, 2);
    d = compareExact(QByteArray("x\0y", 3), QByteArray("x\0z", 3)); // NUL bytes are bytes
    EXPECT_EQ(d.producedAt.offset, 2);
}

TEST(HeaderCache, TakesOnlyTheStandardHeadersTheAnswerOpensWith) {
    const struct {
        const char *source;
        QStringList headers;
    } cases[] = {
        {"#include <iostream>\nusing namespace std;\n#include <cmath>\n", {"iostream"}},
        {"\xEF\xBB\xBF// task 1\r\n\r\n#include <iostream>\r\n  #  include<cmath> // roots\r\nint main(){}",
         {"iostream", "cmath"}},
        {"#include <bits/stdc++.h>\n", {"bits/stdc++.h"}},
        {"#define private public\n#include <iostream>\n", {}}, // a macro first: the headers would see it
        {"/* a comment */\n#include <iostream>\n", {}},
        {"#include \"mine.h\"\n#include <iostream>\n", {}},
        {"#include </etc/passwd>\n", {}},
        {"#include <../../etc/passwd>\n", {}},
        {"#include <iostream> // \\\n#include <cmath>\n", {}}, // the comment goes on into the next line
        {"int main() {}\n", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeaderCache::leadingHeaders(c.source), c.headers) << c.source;
}

// The headers compiled once serve the next check; the result is the same with and without them (a name of
// the standard library that the answer's own headers do not declare stays free for the answer).
TEST(HeaderCache, BuiltOnceAndChangesNoResult) {
    QTemporaryDir cache;
    QFile::setPermissions(cache.path(), QFile::permissions(cache.path()) | QFile::ExeOther); // the sandbox's
    CheckOptions options;                                                                    // user passes
    options.cacheFolder = cache.path();
    const QByteArray source = "#include <iostream>\nusing namespace std;\nint gcd = 4;\n"
                              "int main() { int n; cin >> n; cout << n * gcd << endl; }\n";
    const CheckResult first = checkProgram(source, {{"2", "8"}}, options);
    ASSERT_EQ(first.stage, CheckResult::Stage::Tested) << first.reason.toStdString();
    EXPECT_EQ(first.passed(), 1);
    const QStringList entries = QDir(cache.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(QFile::exists(cache.filePath(entries[0] + "/std.h.gch")));
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), entries);

    EXPECT_EQ(checkProgram(source, {{"2", "8"}}, options).passed(), 1);
    options.precompiledHeaders = false;
    EXPECT_EQ(checkProgram(source, {{"2", "8"}}, options).passed(), 1);
}

} // namespace
