#pragma once
// The memory bound of a child process in tests of readers that must not read without bounds (a reader
// without them then fails at once instead of taking the machine's memory): its address space in a plain
// build; under AddressSanitizer, whose shadow memory needs more address space than any such bound leaves,
// its resident memory, which the sanitizer's own watchdog ends (hard_rss_limit_mb).
#include <QByteArray>
#include <sys/resource.h>

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// ASAN_OPTIONS as the environment gives them (`options`, perhaps empty), with the watchdog's bound added.
inline QByteArray withMemoryBound(const QByteArray &options, rlim_t bytes) {
    const QByteArray bound = "hard_rss_limit_mb=" + QByteArray::number(quint64(bytes >> 20));
    return options.isEmpty() ? bound : options + ':' + bound;
}

} // namespace testing_support
