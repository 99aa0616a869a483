#pragma once
// What a file is: which file a name leads to (its device and inode), what it holds as far as its
// size and modification time tell, and who may do what with it (its permission bits, owner and
// group). Two looks at a file tell whether it changed in between; a new file that replaces one is
// given the attributes of the old.

#include "platform/files/FileKind.h"

#include <cstdint>
#include <string>

struct stat;

// Which file: one file has one, on every path that leads to it (symbolic links, bind mounts).
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    bool operator==(const TFileId&) const = default;
};

// Who may do what with a file.
struct TFileAttributes {
    unsigned Mode = 0; // the permission bits, set-user-ID, set-group-ID and sticky bit included
    std::uint32_t Owner = 0;
    std::uint32_t Group = 0;
};

// A look at a file. Two looks are equal when nothing that a change of the file changes tells
// them apart: a file written, appended to or replaced by another (even of the same size) in
// between looks different, unless the one who changed it set its modification time back. Who
// may use the file is no part of that: a change of its attributes changes nothing it holds.
struct TFileIdentity {
    TFileKind Kind = TFileKind::Missing;
    // Which file, its size and its modification time in nanoseconds: for a regular file only.
    TFileId Id;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    // Its attributes at the look: for a regular file only.
    TFileAttributes Attributes;

    bool operator==(const TFileIdentity& other) const;
};

TFileIdentity IdentityOf(const struct stat& status);
TFileAttributes AttributesOf(const struct stat& status);

// A look at the file named by its DOS path, following the symbolic links that are followed
// (LinkChain.h); of kind Refused at a link that is not, and Other when it cannot be looked at, as
// FileKind says. A refused link is only looked at, never followed.
TFileIdentity FileIdentity(const std::string& fileName);

// Gives the open file the attributes as far as this process may: the owner only root can give,
// the group root and any member of it. A bit that would open the file to someone the attributes
// do not is left off: without the owner the set-user-ID bit, without the group the set-group-ID
// bit, and the group's permission bits become those of others. False when the permission bits
// cannot be set.
bool GiveAttributes(int handle, const TFileAttributes& attributes);
