#include "tests/support/OtherUser.h"

#include <grp.h>
#include <unistd.h>

bool BecomeOtherUser(const std::vector<gid_t>& groups)
{
    return setgroups(groups.size(), groups.data()) == 0 && setresgid(OtherUser, OtherUser, OtherUser) == 0 &&
        setresuid(OtherUser, OtherUser, OtherUser) == 0;
}
