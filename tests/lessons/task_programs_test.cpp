// The tasks of the shipped lessons: every author's solution, and every program written from a task's
// condition (tools/lessons/<lesson>/NN.cpp), compiles with g++ -std=c++17 without a warning and gives the
// expected output on each of the task's tests. tools/lessons/run-task-tests does the work; this runs it on
// each lesson.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct LessonCase {
    const char *name;      // for the test's name
    const char *document;  // the lesson document, from the source folder
    const char *reference; // programs written from the conditions, or nullptr
};

void PrintTo(const LessonCase &c, std::ostream *os) {
    *os << c.document;
}

class TaskPrograms : public ::testing::TestWithParam<LessonCase> {};

TEST_P(TaskPrograms, CompileAndPassTheirTests) {
    for (const char *tool : {"g++", "python3"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is missing: the tasks' programs cannot be checked here";
    const QDir source(QStringLiteral(ZORVIK_SOURCE_DIR));
    QStringList arguments{source.filePath(QStringLiteral("tools/lessons/run-task-tests")),
                          source.filePath(QLatin1String(GetParam().document))};
    if (GetParam().reference)
        arguments << QStringLiteral("--reference") << source.filePath(QLatin1String(GetParam().reference));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("python3"), arguments);
    ASSERT_TRUE(run.waitForFinished(600000)) << "run-task-tests did not finish";
    const std::string report = QString::fromUtf8(run.readAll()).toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << report;
    EXPECT_EQ(run.exitCode(), 0) << report;
}

INSTANTIATE_TEST_SUITE_P(Lessons, TaskPrograms,
                         ::testing::Values(LessonCase{"CounterLoop", "lessons/broyach/broyach.md", nullptr},
                                           LessonCase{"Sample", "lessons/tarvo/tarvo.md",
                                                      "tools/lessons/tarvo"}),
                         [](const ::testing::TestParamInfo<LessonCase> &info) { return info.param.name; });

// The checker finds faults: a wrong expected output, a solution that overflows, a solution that does not
// compile and a test without a program each make it fail, naming the task.
TEST(TaskPrograms, ReportsEachKindOfFault) {
    for (const char *tool : {"g++", "python3"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is missing: the checker cannot be tried here";
    struct Case {
        const char *what;
        const char *task; // one task of a document, under "# Задачи"
        const char *expected;
    } cases[] = {
        {"wrong expected output",
         "## 01\n### Решение\n```cpp\n#include <iostream>\nint main() { std::cout << 2 + 2; }\n```\n"
         "### Тест\nИзход:\n```\n5\n```\n",
         "задача 01 (решение, ред 5), тест 1 (ред 11): грешен изход"},
        {"overflow of int",
         "## 02\n### Решение\n```cpp\n#include <iostream>\nint main() { int n; std::cin >> n; int s = 0;\n"
         "for (int i = 1; i <= n; i++)\n    s += i;\nstd::cout << s; }\n```\n"
         "### Тест\nВход:\n```\n10\n```\nИзход:\n```\n55\n```\n"
         "### Тест\nВход:\n```\n100000\n```\nИзход:\n```\n5000050000\n```\n",
         "задача 02 (решение, ред 5), тест 2 (ред 23): грешен изход"},
        {"no compilation",
         "## 03\n### Решение\n```cpp\nint main() { return x; }\n```\n### Тест\nИзход:\n```\n0\n```\n",
         "задача 03 (решение, ред 5): не се компилира"},
        {"exact comparison",
         "## 04\n### Решение\n```cpp\n#include <iostream>\nint main() { std::cout << \"1  2\\n\"; }\n```\n"
         "### Тест\nИзход:\n```\n1 2\n```\n### Тест\nСравнение: точно\nИзход:\n```\n1 2\n```\n",
         "задача 04 (решение, ред 5), тест 2 (ред 16): грешен изход"},
        {"tests without a program", "## 05\nРешение: няма\n### Тест\nИзход:\n```\n1\n```\n",
         "задача 05 (ред 5): има тестове, но няма програма за тях"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        QFile document(dir.filePath(QStringLiteral("lesson.md")));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        document.write(QByteArray("# Тема\n\n# Задачи\n\n") + c.task);
        document.close();
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(
            QStringLiteral("python3"),
            {QDir(QStringLiteral(ZORVIK_SOURCE_DIR)).filePath(QStringLiteral("tools/lessons/run-task-tests")),
             document.fileName()});
        ASSERT_TRUE(run.waitForFinished(120000)) << c.what;
        const QString report = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitCode(), 1) << c.what << "\n" << report.toStdString();
        EXPECT_TRUE(report.contains(QString::fromUtf8(c.expected))) << c.what << "\n" << report.toStdString();
        EXPECT_EQ(report.count(QStringLiteral("задача ")), 1) << c.what << ": one fault\n"
                                                              << report.toStdString();
    }
}

} // namespace
