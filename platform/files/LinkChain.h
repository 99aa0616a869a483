#pragma once
// Where a chain of symbolic links leads, followed only through links that may be trusted. A link
// is followed when its owner is the user this process runs as, or root, or the owner of the
// folder that holds it while no one else may write that folder (no write bit for its group or
// others; an access control list that grants writing shows as the group's write bit). That is
// the kernel's protected_symlinks rule, applied in every folder rather than only in sticky ones,
// and narrowed where a folder is shared: its owner could write there anyway, but through a link
// she would gain another member's own files. So no member of a group, the folder's owner
// included, can put a link into the group's shared folder and have another member's program
// read, write or copy a file of that member's own through it.
//
// FollowLinkChain asks the rule of the path's last name and of the last name of every link's
// target in turn; ReachFolder asks it of every name of a folder's path below a top folder. Each
// link is looked at and read through one handle, so the target read is the one of the link whose
// owner was checked. What a chain ends at may still be replaced by a link afterwards: whoever
// opens it opens it with O_NOFOLLOW. Tested in tests/platform/files/LinkChainTest.cpp.

#include "platform/files/FileIdentity.h"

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
    // Refused: the owner of the link, and of the folder that holds it, and whether others than
    // that owner may write the folder.
    std::uint32_t LinkOwner = 0;
    std::uint32_t FolderOwner = 0;
    bool FolderShared = false;
};

// Follows the symbolic links of the host path under the rule.
TLinkChain FollowLinkChain(const QByteArray& hostPath);

// How the folder at the relative path below the top folder (a host path, which the system
// resolves) is reached when each of its names, and of the targets of the links on the way, is
// taken under the rule. Reached: Path is the relative path as given, and Id the folder reached;
// Refused: Path is the host path of the link not followed; Broken also for a name on the way
// that is no folder, or is not there (then Missing is set).
struct TFolderReach {
    TLinkChain Chain;
    TFileId Id;
    bool Missing = false;
};
TFolderReach ReachFolder(const QByteArray& top, const QByteArray& relative);

// Why a link refused on a chain is not followed, in words for the user (which link, whose it
// is, and whose its folder).
std::string WhyRefused(const TLinkChain& chain);

// Why the symbolic links of the file named by its DOS path are not followed, in words for the
// user (which link, whose it is, and whose its folder); empty when they are, or when they cannot
// be followed for another reason.
std::string WhyLinksRefused(const std::string& fileName);
