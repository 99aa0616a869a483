#include "platform/files/LinkChain.h"

#include "platform/files/HeldFolder.h"

#include <QList>

#include <array>
#include <cerrno>
#include <climits>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many symbolic links as the system itself follows on one path.
constexpr int MaxLinks = 40;

// A handle, closed when it goes.
class THandle {
public:
    explicit THandle(int handle) : FHandle(handle) {}
    ~THandle()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;

    int Get() const { return FHandle; }

private:
    int FHandle;
};

// Whether others than the folder's owner may write it. With an access control list the group's
// bits are the list's mask, which holds the write bit whenever an entry grants writing.
bool IsShared(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether a link of that owner, in that folder, is followed.
bool IsTrusted(uid_t linkOwner, const struct stat& folder)
{
    return linkOwner == ::geteuid() || linkOwner == 0 || (linkOwner == folder.st_uid && !IsShared(folder));
}

// Looks at the link in the folder under the rule: true when it is followed; else sets the chain
// Refused at it (at path) or Broken.
bool MayFollow(TLinkChain& chain, int folder, const struct stat& link, const QByteArray& path)
{
    struct stat folderStatus {};
    if (::fstat(folder, &folderStatus) != 0) {
        chain.End = TLinkChainEnd::Broken;
        return false;
    }
    if (IsTrusted(link.st_uid, folderStatus))
        return true;
    chain.End = TLinkChainEnd::Refused;
    chain.Path = path;
    chain.LinkOwner = link.st_uid;
    chain.FolderOwner = folderStatus.st_uid;
    chain.FolderShared = IsShared(folderStatus);
    return false;
}

// The target of the link looked at through its handle; empty when it cannot be read.
QByteArray TargetOf(int link)
{
    std::array<char, PATH_MAX> target;
    const ssize_t size = ::readlinkat(link, "", target.data(), target.size());
    if (size <= 0 || static_cast<std::size_t>(size) == target.size())
        return {};
    return QByteArray(target.data(), size);
}

} // namespace

TLinkChain FollowLinkChain(const QByteArray& hostPath)
{
    TLinkChain chain{.Path = hostPath};
    const auto ends = [&chain](TLinkChainEnd end) {
        chain.End = end;
        return chain;
    };
    while (true) {
        const qsizetype slash = chain.Path.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : chain.Path.left(slash);
        const QByteArray name = chain.Path.mid(slash + 1);
        // A path that ends in a slash names a folder, which is no link of its own.
        if (name.isEmpty())
            return ends(TLinkChainEnd::Reached);
        // A name that is not there, or in a folder that is not there, ends the chain there.
        const THandle folderHandle(::openat(AT_FDCWD, folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folderHandle.Get() < 0)
            return ends(errno == ENOENT ? TLinkChainEnd::Reached : TLinkChainEnd::Broken);
        const THandle link(::openat(folderHandle.Get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (link.Get() < 0)
            return ends(errno == ENOENT ? TLinkChainEnd::Reached : TLinkChainEnd::Broken);
        struct stat status {};
        if (::fstat(link.Get(), &status) != 0)
            return ends(TLinkChainEnd::Broken);
        if (!S_ISLNK(status.st_mode))
            return ends(TLinkChainEnd::Reached);
        if (!MayFollow(chain, folderHandle.Get(), status, chain.Path))
            return chain;
        if (chain.Followed == MaxLinks)
            return ends(TLinkChainEnd::Broken);
        // The link's own handle, so that the target is that of the link looked at.
        const QByteArray next = TargetOf(link.Get());
        if (next.isEmpty())
            return ends(TLinkChainEnd::Broken);
        chain.Path = next.startsWith('/') ? next : folder + '/' + next;
        ++chain.Followed;
    }
}

TFolderReach ReachFolder(const QByteArray& top, const QByteArray& relative)
{
    TFolderReach reach;
    TLinkChain& chain = reach.Chain;
    // The names still to take, the next first; a link's target goes in front of the rest.
    QList<QByteArray> names = relative.split('/');
    std::optional<THandle> folder;
    folder.emplace(::openat(AT_FDCWD, top.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    QByteArray path = top; // for the words only: where the walk is
    while (true) {
        if (folder->Get() < 0) {
            reach.Missing = errno == ENOENT;
            chain.End = TLinkChainEnd::Broken;
            return reach;
        }
        if (names.isEmpty())
            break;
        const QByteArray name = names.takeFirst();
        if (name.isEmpty() || name == ".")
            continue;
        THandle next(::openat(folder->Get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (next.Get() < 0 || ::fstat(next.Get(), &status) != 0) {
            reach.Missing = errno == ENOENT;
            chain.End = TLinkChainEnd::Broken;
            return reach;
        }
        path += '/' + name;
        if (S_ISLNK(status.st_mode)) {
            if (!MayFollow(chain, folder->Get(), status, path))
                return reach;
            const QByteArray target = TargetOf(next.Get());
            if (target.isEmpty() || chain.Followed == MaxLinks) {
                chain.End = TLinkChainEnd::Broken;
                return reach;
            }
            ++chain.Followed;
            names = target.split('/') + names;
            if (target.startsWith('/')) {
                folder.emplace(::openat(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                path.clear();
            } else {
                path.chop(name.size() + 1);
            }
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            chain.End = TLinkChainEnd::Broken;
            return reach;
        }
        folder.emplace(::openat(next.Get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    struct stat reached {};
    if (::fstat(folder->Get(), &reached) != 0) {
        chain.End = TLinkChainEnd::Broken;
        return reach;
    }
    chain.End = TLinkChainEnd::Reached;
    chain.Path = relative;
    reach.Id = {reached.st_dev, reached.st_ino};
    return reach;
}

std::string WhyRefused(const TLinkChain& chain)
{
    const std::string link =
        "the symbolic link " + chain.Path.toStdString() + " belongs to user " + std::to_string(chain.LinkOwner);
    if (chain.LinkOwner == chain.FolderOwner)
        return link + ", the owner of its folder, which others may write too, so it is not followed";
    return link + ", who is neither this user, root nor the owner of its folder (user " +
        std::to_string(chain.FolderOwner) + "), so it is not followed";
}

std::string WhyLinksRefused(const std::string& fileName)
{
    const std::optional<QByteArray> host = FileHostPath(fileName);
    if (!host)
        return {};
    const TLinkChain chain = FollowLinkChain(*host);
    return chain.End == TLinkChainEnd::Refused ? WhyRefused(chain) : std::string();
}
