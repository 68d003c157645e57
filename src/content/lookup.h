#pragma once
// How code finds a plan entry, a term, a task's rows and a picture in the content collections.
#include "ui/items.h"

#include <QString>

namespace content {

// The plan item whose last characters equal a shown title; the last match wins; -1 when none matches.
int planItemFor(const ui::Items &plan, const QString &shownTitle);

// The glossary item equal to a term's text; the last equal item wins; -1 when none is equal.
int termIndexFor(const ui::Items &terms, const QString &text);

// A picture number of an index list item: Int(Val(item)); below 1 means no picture of its own.
int pictureNumber(const ui::Items &index, int item);

// The rows of task t: the condition runs from `conditionFirst` to `solutionFirst` - 1, the author's solution
// from `solutionFirst` to the last row.
struct TaskRows {
    int conditionFirst = 0;
    int solutionFirst = 0;
};
TaskRows taskRows(const ui::Items &firstConditionRows, const ui::Items &firstSolutionRows, int task);

} // namespace content
