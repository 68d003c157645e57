/*
 * Finds entries in ui::Items collections by linear scans, and turns index items into picture
 * numbers and task row numbers through ui::Val.
 */
#include "content/lookup.h"

#include "ui/numbers.h"

namespace content {

int planItemFor(const ui::Items &plan, const QString &shownTitle) {
    int found = -1;
    // Each plan item's tail, of the title's length, is compared with the title. This is how a
    // shown title that lacks a plan item's leading characters still matches. An empty title
    // matches every item and so gives the last one.
    for (int x = 0; x < plan.count(); ++x)
        if (plan.item(x).right(shownTitle.size()) == shownTitle)
            found = x;
    return found;
}

int termIndexFor(const ui::Items &terms, const QString &text) {
    int found = -1;
    for (int i = 0; i < terms.count(); ++i)
        if (terms.item(i) == text)
            found = i;
    return found;
}

int pictureNumber(const ui::Items &index, int item) {
    // The number is clamped to the int range before the conversion, so an out-of-range value
    // cannot overflow.
    return int(qBound(-2147483648.0, ui::Int(ui::Val(index.item(item))), 2147483647.0));
}

TaskRows taskRows(const ui::Items &firstConditionRows, const ui::Items &firstSolutionRows, int task) {
    return {ui::toInt32(ui::Val(firstConditionRows.item(task))),
            ui::toInt32(ui::Val(firstSolutionRows.item(task)))};
}

} // namespace content
