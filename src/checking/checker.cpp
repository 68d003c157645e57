/*
 * Compiles a submitted source with g++ inside a bubblewrap sandbox and runs the result once per
 * test. checkProgram checks that both tools exist, refuses empty or oversize sources, writes
 * main.cpp into a temporary box folder, and compiles there, adding precompiled headers mounted at
 * /pch when a cache folder is available. Each test then runs /box/answer on its own input file,
 * and judge turns the sandbox's result into a verdict. A failure at any step returns at once with
 * a reason or a stage, keeping the tests judged so far. The temporary folder is removed when work
 * goes out of scope.
 */
#include "checking/checker.h"

#include "checking/header_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace checking {

const char *const kSourceName = "main.cpp";

namespace {

// Looked for at every check: a package installed while the program runs is found.
QByteArray compilerPath() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("g++"));
    // The canonical path resolves symbolic links, so the command names the real file.
    return found.isEmpty() ? QByteArray() : QFile::encodeName(QFileInfo(found).canonicalFilePath());
}

bool writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // A short write or a failed flush counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

std::vector<CompilerLine> compilerLines(const QByteArray &errors) {
    static const QRegularExpression located(
        QStringLiteral("^%1:(\\d+):(\\d+):")
            .arg(QRegularExpression::escape(QString::fromLatin1(kSourceName))));
    std::vector<CompilerLine> lines;
    for (const QString &text : QString::fromUtf8(errors).split(QLatin1Char('\n'))) {
        if (text.isEmpty())
            continue;
        CompilerLine line{text};
        const QRegularExpressionMatch m = located.match(text);
        if (m.hasMatch()) {
            line.line = m.captured(1).toInt();
            line.column = m.captured(2).toInt();
        }
        lines.push_back(line);
    }
    return lines;
}

QString unavailable(const QString &why) {
    return QStringLiteral("Проверката не е възможна: %1. Програмата не е стартирана.").arg(why);
}

QString sandboxReason(const BoxResult &r) {
    // Uses the failure text when the sandbox never started, otherwise its standard error; only the
    // first line is kept, with a leading "bwrap: " removed.
    QString words = r.end == BoxResult::End::NotStarted ? r.failure : QString::fromUtf8(r.errors).trimmed();
    if (words.startsWith(QLatin1String("bwrap: ")))
        words = words.mid(7);
    return unavailable(QStringLiteral("не може да се създаде изолирана среда за програмата (bubblewrap: %1)")
                           .arg(words.section(QLatin1Char('\n'), 0, 0)));
}

TestResult judge(const BoxResult &r, const TestCase &test, const BoxLimits &limits) {
    using V = TestResult::Verdict;
    TestResult t;
    t.output = r.output;
    t.errors = r.errors;
    t.exitCode = r.exitCode;
    t.signal = r.signal;
    t.cpuSeconds = r.cpuSeconds;
    // Memory is blamed only on a run that ended badly and either showed std::bad_alloc or peaked
    // at 90% of the limit or above (integer arithmetic).
    const bool abnormal =
        r.end == BoxResult::End::Signalled || (r.end == BoxResult::End::Exited && r.exitCode != 0);
    const bool outOfMemory =
        r.errors.contains("std::bad_alloc") || r.peakMemoryBytes >= limits.memoryBytes * 9 / 10;
    // Wall time, output limit, cancellation and a failed start decide the verdict before anything
    // else is looked at.
    switch (r.end) {
    case BoxResult::End::WallTime:
        t.verdict = V::TimeLimit;
        return t;
    case BoxResult::End::OutputLimit:
        t.verdict = V::OutputLimit;
        return t;
    case BoxResult::End::Cancelled:
    case BoxResult::End::NotStarted:
        t.verdict = V::NotRun;
        return t;
    default:
        break;
    }
    if (abnormal && outOfMemory) {
        t.verdict = V::MemoryLimit;
    } else if (r.end == BoxResult::End::Signalled) {
        // The processor-time limit sends SIGXCPU, and SIGKILL a second later to a program that goes on.
        const bool cpu = r.signal == SIGXCPU || (r.signal == SIGKILL && r.cpuSeconds >= limits.cpuSeconds);
        t.verdict = cpu ? V::TimeLimit : V::Signal;
    } else if (r.exitCode != 0) {
        t.verdict = V::ExitCode;
    } else {
        // Only a clean exit with code 0 is compared: byte for byte when the test is exact, token
        // by token otherwise.
        t.difference =
            test.exact ? compareExact(test.expected, r.output) : compareTokens(test.expected, r.output);
        t.verdict = t.difference.same ? V::Passed : V::WrongAnswer;
    }
    return t;
}

} // namespace

std::vector<TestCase> testCases(const QVector<content::TaskTest> &tests) {
    std::vector<TestCase> cases;
    for (const content::TaskTest &t : tests)
        cases.push_back({t.input.toUtf8(), t.expected.toUtf8(), t.exact});
    return cases;
}

int CheckResult::passed() const {
    int n = 0;
    for (const TestResult &t : tests)
        n += t.verdict == TestResult::Verdict::Passed;
    return n;
}

BoxLimits CheckOptions::compileLimits() {
    BoxLimits l;
    // The processor and wall limits are both 10 seconds.
    l.cpuSeconds = 10;
    l.wallMilliseconds = 10000;
    l.memoryBytes = qint64(2) << 30; // the headers of the whole standard library, precompiled, take 300 MiB
    l.fileBytes = qint64(512) << 20;
    l.tmpBytes = qint64(64) << 20;
    l.stopAtOutputLimit = false; // a long line of the answer is echoed in every message about it
    return l;
}

QString missingPackage() {
    // g++ is checked first, so it is the one named when both tools are missing; an empty string
    // means both were found.
    if (compilerPath().isEmpty())
        return QStringLiteral("g++");
    if (QStandardPaths::findExecutable(QStringLiteral("bwrap")).isEmpty())
        return QStringLiteral("bubblewrap");
    return {};
}

CheckResult checkProgram(const QByteArray &source, const std::vector<TestCase> &tests,
                         const CheckOptions &options, const std::atomic<bool> *cancel) {
    CheckResult result;
    const QString missing = missingPackage();
    if (!missing.isEmpty()) {
        result.reason = unavailable(missing == QLatin1String("g++")
                                        ? QStringLiteral("няма компилатор g++ (инсталирайте пакета g++)")
                                        : QStringLiteral("няма bubblewrap (инсталирайте пакета bubblewrap)"));
        return result;
    }
    // A source of whitespace only is reported as empty without compiling.
    if (source.trimmed().isEmpty()) {
        result.stage = CheckResult::Stage::Empty;
        return result;
    }
    if (source.size() > options.maxSourceBytes) {
        result.stage = CheckResult::Stage::TooLong;
        return result;
    }

    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/zorvik-check-XXXXXX"));
    const QString box = work.path() + QStringLiteral("/box");
    if (work.isValid() && ::geteuid() == 0) // the sandbox's user passes through it to box/
        QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ExeGroup | QFile::ExeOther);
    // Any failure here returns with only a reason set.
    if (!work.isValid() || !makeWritableFolder(box) ||
        !writeAll(box + QLatin1Char('/') + QLatin1String(kSourceName), source)) {
        result.reason = unavailable(QStringLiteral("не може да се запише временна папка в %1")
                                        .arg(QDir::toNativeSeparators(QDir::tempPath())));
        return result;
    }

    // Compiling.
    const QByteArray compiler = compilerPath();
    BoxRun compile;
    compile.limits = options.compile;
    compile.workingFolder = "/box";
    compile.mounts.push_back({QFile::encodeName(box), "/box", true});
    // Colour is turned off so the messages match the pattern in compilerLines, and errors are
    // capped at 30.
    compile.command = {compiler, kLanguageFlags[0],           kLanguageFlags[1],
                       "-pipe",  "-fdiagnostics-color=never", "-fmax-errors=30"};
    if (options.precompiledHeaders) {
        const QString cache =
            options.cacheFolder.isEmpty() ? HeaderCache::defaultFolder() : options.cacheFolder;
        const QString headers = HeaderCache(cache, compiler).folderFor(source, cancel);
        // An empty folder from the cache compiles without -include.
        if (!headers.isEmpty()) {
            compile.mounts.push_back({QFile::encodeName(headers), "/pch", false});
            compile.command.insert(compile.command.end(), {"-include", "/pch/" + HeaderCache::kHeader});
        }
    }
    compile.command.insert(compile.command.end(), {"-o", "answer", kSourceName});
    const BoxResult compiled = runInBox(compile, cancel);
    // A sandbox failure is checked before the compiler's own result.
    if (compiled.end == BoxResult::End::NotStarted || sandboxFailed(compiled)) {
        result.reason = sandboxReason(compiled);
        return result;
    }
    // Kept even when compiling succeeds, so warnings reach the result.
    result.compilerLines = compilerLines(compiled.errors);
    switch (compiled.end) {
    case BoxResult::End::Cancelled:
        result.stage = CheckResult::Stage::Cancelled;
        return result;
    case BoxResult::End::WallTime:
        result.stage = CheckResult::Stage::CompileTimeout;
        return result;
    case BoxResult::End::Exited:
        if (compiled.exitCode == 0)
            break;
        // A compiler stopped by the processor limit is reported as a timeout, not as an error.
        result.stage = compiled.errors.contains("CPU time limit exceeded")
                           ? CheckResult::Stage::CompileTimeout
                           : CheckResult::Stage::CompileError;
        return result;
    // Any other end, such as a signal or the output limit, stops the check as CompileStopped.
    default:
        result.stage = CheckResult::Stage::CompileStopped;
        return result;
    }

    // Running each test.
    result.stage = CheckResult::Stage::Tested;
    for (size_t i = 0; i < tests.size(); ++i) {
        // Numbered from 1, so tests[0] reads input-1; the files sit beside box/, not inside the
        // mounted folder.
        const QString input = work.path() + QStringLiteral("/input-%1").arg(i + 1);
        if (!writeAll(input, tests[i].input)) {
            result.stage = CheckResult::Stage::Unavailable;
            result.reason = unavailable(QStringLiteral("не може да се запише временна папка в %1")
                                            .arg(QDir::toNativeSeparators(QDir::tempPath())));
            return result;
        }
        BoxRun run;
        run.limits = options.run;
        run.mounts.push_back({QFile::encodeName(box), "/box", false});
        run.inputPath = QFile::encodeName(input);
        run.command = {"/box/answer"};
        const BoxResult ran = runInBox(run, cancel);
        // Cancellation is checked before a sandbox failure, so a cancelled run is never reported
        // as unavailable.
        if (ran.end == BoxResult::End::Cancelled) {
            result.stage = CheckResult::Stage::Cancelled;
            return result;
        }
        if (ran.end == BoxResult::End::NotStarted || sandboxFailed(ran)) {
            result.stage = CheckResult::Stage::Unavailable;
            result.reason = sandboxReason(ran);
            return result;
        }
        // Judged against the run limits, whose memory and processor values judge compares with.
        result.tests.push_back(judge(ran, tests[i], options.run));
    }
    return result;
}

} // namespace checking
