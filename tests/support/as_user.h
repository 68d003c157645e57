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

// Runs `work` in a forked child as the user `uid` (group `uid` too), as root alone can: cases of two users
// sharing a folder. Not root: returns kNotRoot, unrun.
std::string asUser(unsigned uid, const std::function<std::string()> &work);
inline const std::string kNotRoot = "not root: no other user can be taken";

// What a text returned by withoutUserNamespaces starts with when the child could not be set up.
inline const std::string kCannotSetUp = "cannot set up: ";

// Runs `work` in a forked child where no further user namespace can be made (as on a system that refuses
// them to unprivileged users), as a user other than 0 in its own namespace.
std::string withoutUserNamespaces(const std::function<std::string()> &work);

} // namespace testing_support
