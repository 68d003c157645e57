/*
 * Runs FcInit on a thread started at construction; wait joins that thread at most once, so a later
 * wait or the destructor returns at once.
 */
#include "app/font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace app {

FontWarmUp::FontWarmUp() : m_reader([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace app
