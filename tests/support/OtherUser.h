#pragma once
// Another user, for tests of what someone else on the machine can do to a user's files: numeric
// ids that no account has, taken on by a forked child of a test run as root.

#include <vector>

#include <sys/types.h>

inline constexpr uid_t OtherUser = 4323;

// Becomes the user, with a group of the same number first and the groups given; false when it
// cannot.
bool BecomeUser(uid_t user, const std::vector<gid_t>& groups);
// Becomes OtherUser so.
bool BecomeOtherUser(const std::vector<gid_t>& groups);
