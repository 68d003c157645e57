/*
 * Puts check results into Bulgarian sentences. summaryLine describes a whole check from its stage,
 * verdictLine describes one test using the limits it ran under, and differenceLine describes the
 * first place a wrong answer parts from the expected one. Every piece of program output they quote
 * goes through shownText, so control bytes and invalid UTF-8 stay visible.
 */
#include "checking/report.h"

#include <csignal>

namespace checking {

namespace {

// Only these signals have a description. Any other gives an empty string, and verdictLine then
// shows the bare number.
QString signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return QStringLiteral("грешен достъп до паметта");
    case SIGFPE:
        return QStringLiteral("аритметична грешка, например деление на нула");
    case SIGABRT:
        return QStringLiteral("аварийно прекратяване");
    case SIGBUS:
        return QStringLiteral("грешка на шината");
    case SIGILL:
        return QStringLiteral("непозволена инструкция");
    case SIGKILL:
        return QStringLiteral("принудително спиране");
    case SIGPIPE:
        return QStringLiteral("затворен изход");
    default:
        return QString();
    }
}

// A quoted word is cut to 200 bytes before display. A cut through a multi-byte character shows as
// a replacement character.
QString quoted(const QByteArray &word) {
    return QStringLiteral("„%1“").arg(shownText(word.left(200)));
}

} // namespace

QString shownText(const QByteArray &bytes) {
    QString s = QString::fromUtf8(bytes); // invalid sequences become U+FFFD
    for (QChar &c : s) {
        const ushort u = c.unicode();
        // Control codes map onto the Control Pictures block at U+2400 plus their value, so 0x01
        // becomes U+2401. DEL has its own picture at U+2421.
        if (u < 0x20 && u != '\n' && u != '\t' && u != '\r')
            c = QChar(0x2400 + u); // ␀ ␁ ...
        else if (u == 0x7f)
            c = QChar(0x2421);
    }
    return s;
}

QString summaryLine(const CheckResult &r) {
    switch (r.stage) {
    case CheckResult::Stage::Unavailable:
        return r.reason;
    case CheckResult::Stage::Empty:
        return QStringLiteral("Няма какво да се провери: полето за отговор е празно.");
    case CheckResult::Stage::TooLong:
        return QStringLiteral("Отговорът е твърде дълъг за проверка (над 1 MiB).");
    case CheckResult::Stage::CompileError:
        return QStringLiteral("Не се компилира.");
    case CheckResult::Stage::CompileTimeout:
        return QStringLiteral("Не се компилира: компилаторът не завърши за 10 s и е спрян.");
    case CheckResult::Stage::CompileStopped:
        return QStringLiteral("Не се компилира: компилаторът е спрян (памет или твърде много съобщения).");
    case CheckResult::Stage::Cancelled:
        return QStringLiteral("Проверката е прекъсната.");
    case CheckResult::Stage::Tested:
        if (r.tests.empty())
            return QStringLiteral("Програмата се компилира. Към задачата няма тестове.");
        // Passed tests over all tests, e.g. 3 of 5.
        return QStringLiteral("Успешни тестове: %1 от %2.").arg(r.passed()).arg(r.tests.size());
    }
    return {};
}

QString verdictLine(const TestResult &t, const BoxLimits &limits) {
    using V = TestResult::Verdict;
    switch (t.verdict) {
    case V::Passed:
        return QStringLiteral("успешен");
    case V::WrongAnswer:
        return QStringLiteral("грешен отговор");
    case V::TimeLimit:
        // Wall time is shown in whole seconds by integer division, so 2500 ms shows as 2.
        return QStringLiteral("надвишено време (%1 s процесорно време или %2 s общо)")
            .arg(limits.cpuSeconds)
            .arg(limits.wallMilliseconds / 1000);
    case V::MemoryLimit:
        // Shifting gives whole MiB here and whole KiB for output, rounded down.
        return QStringLiteral("надвишена памет (%1 MiB)").arg(limits.memoryBytes >> 20);
    case V::OutputLimit:
        return QStringLiteral("твърде много изход (над %1 KiB); програмата е спряна")
            .arg(limits.outputBytes >> 10);
    case V::Signal: {
        const QString name = signalName(t.signal);
        return name.isEmpty() ? QStringLiteral("прекъсната от сигнал %1").arg(t.signal)
                              : QStringLiteral("прекъсната от сигнал %1 (%2)").arg(t.signal).arg(name);
    }
    case V::ExitCode:
        return QStringLiteral("завърши с код %1 вместо с 0").arg(t.exitCode);
    case V::NotRun:
        return QStringLiteral("не е изпълнен");
    }
    return {};
}

QString differenceLine(const Difference &d, bool exact) {
    if (d.same)
        return {};
    // The place named is the one in the program's output, not in the expected text.
    const QString place =
        QStringLiteral("ред %1, позиция %2").arg(d.producedAt.line).arg(d.producedAt.column);
    // In exact mode the expected value is the rest of a line still due, so it is introduced as
    // more text. Token mode quotes only the missing word.
    if (d.producedEnded)
        return QStringLiteral("Първа разлика на %1: изходът свършва, а се очаква %2.")
            .arg(place, exact ? QStringLiteral("още %1").arg(quoted(d.expected)) : quoted(d.expected));
    if (d.expectedEnded)
        return QStringLiteral("Първа разлика на %1: очаква се край, а програмата извежда още %2.")
            .arg(place, quoted(d.produced));
    return QStringLiteral("Първа разлика на %1: очаква се %2, а програмата извежда %3.")
        .arg(place, quoted(d.expected), quoted(d.produced));
}

} // namespace checking
