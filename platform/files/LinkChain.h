#pragma once
// Where a chain of symbolic links leads, followed only through links that may be trusted. A link
// is followed when its owner is the user this process runs as, root, or the owner of the folder
// that holds it: the kernel's protected_symlinks rule, applied in every folder rather than only
// in sticky ones. So a member of a group cannot put a link into the group's shared folder and
// have another member's program read, write or copy a file of that member's own through it.
//
// The rule is asked of the path's last name and of the last name of every link's target in turn;
// the folders on the way are the system's to resolve. Each link is looked at and read through one
// handle, so the target read is the one of the link whose owner was checked. What the chain ends
// at may still be replaced by a link afterwards: whoever opens it opens it with O_NOFOLLOW.
// Tested in tests/platform/files/LinkChainTest.cpp.

#include <QByteArray>

#include <cstdint>
#include <string>

enum class TLinkChainEnd {
    Reached, // the chain ends at a name that is no link (which need not be there)
    Refused, // it reaches a link that is not followed
    Broken,  // a loop, too many links, or a name or link that cannot be looked at or read
};

struct TLinkChain {
    TLinkChainEnd End = TLinkChainEnd::Broken;
    // Reached: the host path the chain ends at; Refused: the host path of the link not followed.
    QByteArray Path;
    // How many links were followed on the way.
    int Followed = 0;
    // Refused: the owner of the link, and of the folder that holds it.
    std::uint32_t LinkOwner = 0;
    std::uint32_t FolderOwner = 0;
};

// Follows the symbolic links of the host path under the rule.
TLinkChain FollowLinkChain(const QByteArray& hostPath);

// Why the symbolic links of the file named by its DOS path are not followed, in words for the
// user (which link, whose it is, and whose its folder); empty when they are, or when they cannot
// be followed for another reason.
std::string WhyLinksRefused(const std::string& fileName);
