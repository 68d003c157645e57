#pragma once
// Configuration switches: item k of a switch list holds switch k as text; only its first character counts.
#include "ui/items.h"

namespace startup {

// The numeric value of the first character of item k: a digit gives its value, anything else 0.
double switchValue(const ui::Items &switches, int k);

} // namespace startup
