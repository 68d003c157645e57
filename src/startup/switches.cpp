/*
 * Reads a switch's numeric value from the first character of its list item.
 */
#include "startup/switches.h"

namespace startup {

double switchValue(const ui::Items &switches, int k) {
    const QString s = switches.item(k);
    if (s.isEmpty() || s[0] < u'0' || s[0] > u'9')
        return 0;
    return s[0].unicode() - u'0';
}

} // namespace startup
