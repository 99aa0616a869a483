// Another user, as a forked child of a test run as root takes on ids that no account has.
#include "tests/support/OtherUser.h"

#include <grp.h>
#include <unistd.h>

bool BecomeUser(uid_t user, const std::vector<gid_t>& groups)
{
    return setgroups(groups.size(), groups.data()) == 0 && setresgid(user, user, user) == 0 &&
        setresuid(user, user, user) == 0;
}

bool BecomeOtherUser(const std::vector<gid_t>& groups)
{
    return BecomeUser(OtherUser, groups);
}
