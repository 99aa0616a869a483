#include "platform/files/FileIdentity.h"

#include "platform/files/HeldFolder.h"
#include "platform/files/LinkChain.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A look at what is no regular file, or not there.
TFileIdentity NotRegular(TFileKind kind)
{
    TFileIdentity identity;
    identity.Kind = kind;
    return identity;
}

} // namespace

bool TFileIdentity::operator==(const TFileIdentity& other) const
{
    return Kind == other.Kind && Id == other.Id && Size == other.Size && ModifiedNs == other.ModifiedNs;
}

TFileIdentity IdentityOf(const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return NotRegular(TFileKind::Other);
    return {.Kind = TFileKind::Regular,
            .Id = {status.st_dev, status.st_ino},
            .Size = status.st_size,
            .ModifiedNs = std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec,
            .Attributes = AttributesOf(status)};
}

TFileAttributes AttributesOf(const struct stat& status)
{
    return {status.st_mode & 07777u, status.st_uid, status.st_gid};
}

TFileIdentity FileIdentity(const std::string& fileName)
{
    const std::optional<QByteArray> host = FileHostPath(fileName);
    if (!host)
        return NotRegular(TFileKind::Other);
    const TLinkChain chain = FollowLinkChain(*host);
    if (chain.End != TLinkChainEnd::Reached)
        return NotRegular(chain.End == TLinkChainEnd::Refused ? TFileKind::Refused : TFileKind::Other);
    // What the chain reached is no link, unless one was put there since: that one is not followed.
    struct stat status {};
    if (::lstat(chain.Path.constData(), &status) != 0)
        return NotRegular(errno == ENOENT ? TFileKind::Missing : TFileKind::Other);
    return IdentityOf(status);
}

bool GiveAttributes(int handle, const TFileAttributes& attributes)
{
    // Either call fails alone when this process may not give what it names; the look afterwards
    // tells what was given.
    if (::fchown(handle, attributes.Owner, attributes.Group) != 0)
        (void)!::fchown(handle, static_cast<uid_t>(-1), attributes.Group);
    struct stat given {};
    if (::fstat(handle, &given) != 0)
        return false;
    unsigned mode = attributes.Mode & 07777u;
    if (given.st_uid != attributes.Owner)
        mode &= ~unsigned{S_ISUID};
    // With mode 0664 and the group not given, the group's bits are cleared and the others' 4 moves
    // up three places, giving 0644.
    if (given.st_gid != attributes.Group)
        mode = (mode & ~unsigned{S_ISGID | S_IRWXG}) | ((mode & S_IRWXO) << 3);
    // Comes after the change of owner, which can itself clear the set-user-ID and set-group-ID
    // bits.
    return ::fchmod(handle, mode) == 0;
}
