#pragma once
// Another user, for tests of what someone else on the machine can do to a user's files: numeric
// ids that no account has, taken on by a forked child of a test run as root.

#include <vector>

#include <sys/types.h>

inline constexpr uid_t OtherUser = 4323;

// Becomes OtherUser, with its own group first and the groups given; false when it cannot.
bool BecomeOtherUser(const std::vector<gid_t>& groups);
