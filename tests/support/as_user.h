#pragma once
// Cases that need a user who is not root (root writes into a read-only folder all the same). When the suite
// runs as root, as CI does, the case runs in a child process that drops to the unprivileged user "nobody".
#include <functional>
#include <string>

namespace testing_support {

// Runs `work` as a user who is not root and returns what it returns: an empty text when every check held,
// otherwise what failed. As root, the work runs in a forked child (its own temporary folders included) and
// a child that crashes comes back as a failure.
std::string asUserNotRoot(const std::function<std::string()> &work);

} // namespace testing_support
