/*
 * Gathers every task of a lesson that has tests together with its solution, checks the solutions
 * on parallel threads, then turns each result into faults at document lines. Tasks whose solution
 * is blank are only counted as untested. Workers share one atomic index into the job list, and
 * each writes only its own job's result. A missing package, or any result marked unavailable,
 * stops the run with a notice and adds no fault. solutionsSummary then puts the counts into one
 * sentence.
 */
#include "solutions.h"

#include "checking/report.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

namespace setup {

namespace {

constexpr int kCompilerErrorsShown = 3; // of each solution; the first usually explains the rest

struct Job {
    int task = 0;
    QString label;
    content::TaskSolution solution;
    QVector<content::TaskTest> tests;
    checking::CheckResult result;
};

QString counted(int n, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// The line of the document a compiler's line of the solution stands on.
int documentLine(const content::TaskSolution &s, int programLine) {
    return programLine > 0 ? s.firstLine + programLine - 1 : s.firstLine;
}

// "main.cpp:3:5: error: 'y' was not declared" without its place, which the fault's line gives.
QString withoutPlace(const checking::CompilerLine &l) {
    const QString prefix =
        QStringLiteral("%1:%2:%3: ").arg(QLatin1String(checking::kSourceName)).arg(l.line).arg(l.column);
    // The prefix holds both line and column, so text not starting with exactly that place is kept
    // whole.
    return l.text.startsWith(prefix) ? l.text.mid(prefix.size()) : l.text;
}

void report(const Job &job, const checking::CheckOptions &options, content::Problems *problems) {
    using Stage = checking::CheckResult::Stage;
    const checking::CheckResult &r = job.result;
    const QString whose = QStringLiteral("решението на задача %1").arg(job.label);
    switch (r.stage) {
    case Stage::Tested:
        break;
    case Stage::CompileError: {
        int shown = 0;
        // shown counts every error line, but the short-circuit adds only the first three; other
        // compiler lines are ignored.
        for (const checking::CompilerLine &l : r.compilerLines)
            if (l.text.contains(QLatin1String(": error: ")) && shown++ < kCompilerErrorsShown)
                problems->add(QString(), documentLine(job.solution, l.line),
                              QStringLiteral("%1 не се компилира: %2").arg(whose, withoutPlace(l)));
        // No line held ": error: ", so one general fault goes at the solution's first line.
        if (shown == 0)
            problems->add(QString(), job.solution.firstLine, QStringLiteral("%1 не се компилира").arg(whose));
        return;
    }
    default: {
        // The trailing period is dropped because the summary is placed after a colon inside a
        // longer sentence.
        QString line = checking::summaryLine(r);
        if (line.endsWith(QLatin1Char('.')))
            line.chop(1);
        problems->add(QString(), job.solution.firstLine, QStringLiteral("%1: %2").arg(whose, line));
        return;
    }
    }
    // Bounded by both sizes so neither vector is read past its end; tests are numbered from 1 in
    // the message.
    for (size_t i = 0; i < r.tests.size() && int(i) < job.tests.size(); ++i) {
        const checking::TestResult &t = r.tests[i];
        if (t.verdict == checking::TestResult::Verdict::Passed)
            continue;
        const content::TaskTest &test = job.tests[int(i)];
        QString why = QStringLiteral("%1 не минава тест %2: %3")
                          .arg(whose)
                          .arg(i + 1)
                          .arg(checking::verdictLine(t, options.run));
        // Only a wrong answer gets the difference, which is judged with the test's exact flag.
        if (t.verdict == checking::TestResult::Verdict::WrongAnswer)
            why += QStringLiteral(". ") + checking::differenceLine(t.difference, test.exact);
        problems->add(QString(), test.line, why);
    }
}

} // namespace

SolutionsChecked checkSolutions(const content::LessonData &lesson, content::Problems *problems,
                                const checking::CheckOptions &options) {
    SolutionsChecked checked;
    // Labels come from the first list by task number; a missing label becomes the number itself.
    const QStringList labels = lesson.lists(QStringLiteral("Uslowie_L")).value(0);
    std::vector<Job> jobs;
    for (int t = 1; t <= lesson.summary().tasks; ++t) {
        const QVector<content::TaskTest> tests = lesson.tests(t);
        if (tests.isEmpty())
            continue;
        const content::TaskSolution solution = lesson.solution(t);
        if (solution.code.trimmed().isEmpty()) {
            ++checked.untested;
            continue;
        }
        jobs.push_back({t, labels.value(t, QString::number(t)).trimmed(), solution, tests, {}});
    }
    // Nothing to run still counts as a run, so the summary can report untested tasks.
    if (jobs.empty()) {
        checked.ran = true;
        return checked;
    }
    const QString missing = checking::missingPackage();
    // Here ran stays false, so the summary shows only this notice and the untested count is not
    // shown.
    if (!missing.isEmpty()) {
        checked.notice =
            QStringLiteral("Решенията не са проверени с тестовете: няма пакета %1 (apt install %1).")
                .arg(missing);
        return checked;
    }

    // Each worker takes the next solution; compiling one is a process of its own, so one per core.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic post-increment hands each index to exactly one worker, and the vector is
        // never resized while they run.
        for (size_t j; (j = next++) < jobs.size();) {
            jobs[j].result = checking::checkProgram(jobs[j].solution.code.toUtf8(),
                                                    checking::testCases(jobs[j].tests), options);
        }
    };
    std::vector<std::thread> workers;
    // With 5 jobs and 8 cores, 5 threads run, including the caller; an ideal count below 1 is
    // raised to 1.
    const size_t count = std::min(jobs.size(), size_t(std::max(1, QThread::idealThreadCount())));
    for (size_t i = 1; i < count; ++i)
        workers.emplace_back(work);
    // The calling thread is one of the workers, which is why the spawn loop starts at 1.
    work();
    for (std::thread &w : workers)
        w.join();

    // One unavailable result throws away every result, so no partial faults are reported.
    for (const Job &job : jobs)
        if (job.result.stage == checking::CheckResult::Stage::Unavailable) {
            checked.notice =
                QStringLiteral("Решенията не са проверени с тестовете. %1").arg(job.result.reason);
            return checked;
        }
    checked.ran = true;
    for (const Job &job : jobs) {
        // Every job counts, including one that failed to compile, along with all its tests.
        ++checked.programs;
        checked.tests += job.tests.size();
        report(job, options, problems);
    }
    return checked;
}

QString solutionsSummary(const SolutionsChecked &c) {
    if (!c.ran)
        return c.notice;
    QString s;
    if (c.programs > 0)
        s = QStringLiteral("Решенията минават тестовете си: %1, %2.")
                .arg(counted(c.programs, "решение", "решения"), counted(c.tests, "тест", "теста"));
    // Joined to the first sentence by a space only when that sentence exists.
    if (c.untested > 0)
        s += (s.isEmpty() ? QString() : QStringLiteral(" ")) +
             (c.untested == 1
                  ? QStringLiteral("1 задача има тестове, но няма решение, по което да се проверят.")
                  : QStringLiteral("%1 задачи имат тестове, но нямат решение, по което да се проверят.")
                        .arg(c.untested));
    return s;
}

} // namespace setup
