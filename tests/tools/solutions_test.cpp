// zorvik-setup check compiles the author's solutions and runs them on their tests, in the sandbox: a test a
// solution fails is a fault of the lesson at the test's line, a compiler's error at the solution's line.
#include "lesson_writer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
};

Outcome check(const QStringList &args, const QString &path = QString()) {
    QProcess p;
    if (!path.isNull()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), path);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(ZORVIK_BINARY_DIR "/zorvik-setup"), QStringList{QStringLiteral("check")} + args);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The 1-based line of `text` in `document`.
int lineOf(const QByteArray &document, const QByteArray &text) {
    const qsizetype at = document.indexOf(text);
    return at < 0 ? 0 : int(document.left(at).count('\n')) + 1;
}

class Solutions : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *tool : {"g++", "bwrap"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is missing: solutions cannot be checked here";
        QProcess made;
        made.setStandardOutputFile(QProcess::nullDevice());
        made.start(QStringLiteral(ZORVIK_BINARY_DIR "/zorvik-setup"),
                   {QStringLiteral("new-lesson"), m_dir.filePath(QStringLiteral("urok"))});
        ASSERT_TRUE(made.waitForFinished(-1));
        ASSERT_EQ(made.exitCode(), 0);
        QFile f(document());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        m_original = f.readAll();
    }
    QString document() const { return m_dir.filePath(QStringLiteral("urok/urok.md")); }
    void write(const QByteArray &bytes) {
        testing_support::writeLessonFile(m_dir.path(), QStringLiteral("urok/urok.md"), bytes);
    }
    // The new lesson with each (before, after) replaced once.
    QByteArray changed(const std::vector<std::pair<QByteArray, QByteArray>> &changes) const {
        QByteArray bytes = m_original;
        for (const auto &[before, after] : changes) {
            EXPECT_TRUE(bytes.contains(before)) << before.toStdString();
            bytes.replace(bytes.indexOf(before), before.size(), after);
        }
        return bytes;
    }
    QTemporaryDir m_dir;
    QByteArray m_original;
};

// One run finds every kind of fault, each at its line: an expected output the solution does not give, an
// exact test that differs in a blank only, a solution that does not compile. Tests that pass say nothing.
TEST_F(Solutions, EachFailingTestAndCompilerErrorIsAFaultAtItsLine) {
    const QByteArray test1 = "### Тест\nВход:\n```\n4728\n```\nИзход:\n```\n21\n```\n";
    const QByteArray extra = "### Тест\nВход:\n```\n9\n```\nИзход:\n```\n9\n```\n\n"
                             "### Тест\nСравнение: точно\nВход:\n```\n12\n```\nИзход:\n```\n3 \n```\n\n"
                             "### Тест\nВход:\n```\n999\n```\nИзход:\n```\n28\n```\n";
    const QByteArray document =
        changed({{test1, test1 + '\n' + extra}, {"count = count + 1;", "count = count + ;"}});
    write(document);
    const Outcome o = check({this->document()});
    if (o.out.contains(QStringLiteral("не са проверени")))
        GTEST_SKIP() << o.out.toStdString();
    const int exact = lineOf(document, "### Тест\nСравнение: точно");
    const int wrong = lineOf(document, "### Тест\nВход:\n```\n999");
    const QString file = this->document();
    const QString expected =
        QStringLiteral(
            "%1:%2: решението на задача 01 не минава тест 3: грешен отговор. Първа разлика на ред 1, "
            "позиция 2: очаква се „3 “, а програмата извежда „3“.\n")
            .arg(file)
            .arg(exact) +
        QStringLiteral(
            "%1:%2: решението на задача 01 не минава тест 4: грешен отговор. Първа разлика на ред 1, "
            "позиция 1: очаква се „28“, а програмата извежда „27“.\n")
            .arg(file)
            .arg(wrong) +
        QStringLiteral("%1:%2: решението на задача 02 не се компилира: error: expected primary-expression "
                       "before ‘;’ token\n")
            .arg(file)
            .arg(lineOf(document, "count = count + ;")) +
        QStringLiteral("Общо 3 грешки.\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err, expected);
    EXPECT_EQ(o.out, QString());

    // Without the programs, the same document is in order.
    const Outcome formOnly = check({file, QStringLiteral("--no-programs")});
    EXPECT_EQ(formOnly.exitCode, 0) << formOnly.err.toStdString();
    EXPECT_EQ(formOnly.out,
              QStringLiteral("Урокът UROK е наред: 2 точки от плана, 4 термина, 3 задачи, 1 картина.\n"));
}

// Solutions that pass are counted, and tests that no solution can try are named; without g++ nothing runs
// and the check says so, the lesson being otherwise in order.
TEST_F(Solutions, PassingSolutionsAreCountedAndAMissingCompilerIsSaid) {
    write(changed({{"Решение: няма\n\n", "Решение: няма\n\n### Тест\nИзход:\n```\n1\n```\n\n"}}));
    const Outcome o = check({document()});
    if (o.out.contains(QStringLiteral("не са проверени")))
        GTEST_SKIP() << o.out.toStdString();
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out,
              QStringLiteral("Урокът UROK е наред: 2 точки от плана, 4 термина, 3 задачи, 1 картина.\n"
                             "Решенията минават тестовете си: 2 решения, 2 теста. 1 задача има тестове, "
                             "но няма решение, по което да се проверят.\n"));

    QTemporaryDir noCompiler; // bwrap and the rest, but no g++
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("bwrap")),
                noCompiler.filePath(QStringLiteral("bwrap")));
    const Outcome without = check({document()}, noCompiler.path());
    EXPECT_EQ(without.exitCode, 0) << without.err.toStdString();
    EXPECT_TRUE(without.out.endsWith(
        QStringLiteral("Решенията не са проверени с тестовете: няма пакета g++ (apt install g++).\n")))
        << without.out.toStdString();
}

// The shipped lesson on the loop with a counter: every author's solution passes every test of its task.
TEST_F(Solutions, TheCounterLoopLessonsSolutionsPassTheirTests) {
    const Outcome o = check({QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/broyach/broyach.md")});
    if (o.out.contains(QStringLiteral("не са проверени")))
        GTEST_SKIP() << o.out.toStdString();
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("\nРешенията минават тестовете си: 16 решения, ")))
        << o.out.toStdString();
}

} // namespace
