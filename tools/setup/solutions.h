#pragma once
// The author's solutions of a lesson, compiled and run on their tasks' tests in the sandbox the player checks
// a student's answer in: a test that the author's own solution fails is a fault of the lesson.
#include "checking/checker.h"
#include "content/lesson_data.h"

#include <QString>

namespace setup {

struct SolutionsChecked {
    bool ran = false; // false: nothing could run (notice says why); no fault is then known
    QString notice;   // why nothing ran
    int programs = 0; // solutions compiled and tested
    int tests = 0;    // tests run
    int untested = 0; // tasks with tests but no solution to try them on
};

// Adds to *problems one fault per test a solution fails (at the test's line), and one per compiler error of a
// solution (at the document line the compiler names). Solutions are checked side by side, one per core.
SolutionsChecked checkSolutions(const content::LessonData &lesson, content::Problems *problems,
                                const checking::CheckOptions &options = {});

// "Решенията минават тестовете си: 16 решения, 87 теста.", what became of a check without faults, or why
// nothing ran; empty for a lesson without tests.
QString solutionsSummary(const SolutionsChecked &checked);

} // namespace setup
