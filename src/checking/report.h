#pragma once
// A check's result in Bulgarian words, for the student's window and the set-up tool alike.
#include "checking/checker.h"

#include <QString>

namespace checking {

// One line: "Успешни тестове: 3 от 5", "Не се компилира", or why nothing ran.
QString summaryLine(const CheckResult &result);
// What became of one test, without its texts: "успешен", "грешен отговор", "надвишено време (2 s)"...
QString verdictLine(const TestResult &test, const BoxLimits &limits);
// Where a wrong answer first differs, as a sentence: the line and column and the two words (or lines).
QString differenceLine(const Difference &difference, bool exact);
// Program output as it can be shown: invalid UTF-8 as replacement characters, control characters other
// than line ends and tabs as visible symbols (NUL as ␀).
QString shownText(const QByteArray &bytes);

} // namespace checking
