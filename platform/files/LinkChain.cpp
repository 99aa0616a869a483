#include "platform/files/LinkChain.h"

#include "platform/files/DosPath.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <climits>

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

// Whether a link of that owner, in a folder of that owner, is followed.
bool IsTrusted(uid_t linkOwner, uid_t folderOwner)
{
    return linkOwner == ::geteuid() || linkOwner == 0 || linkOwner == folderOwner;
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
        struct stat folderStatus {};
        if (::fstat(folderHandle.Get(), &folderStatus) != 0)
            return ends(TLinkChainEnd::Broken);
        if (!IsTrusted(status.st_uid, folderStatus.st_uid)) {
            chain.LinkOwner = status.st_uid;
            chain.FolderOwner = folderStatus.st_uid;
            return ends(TLinkChainEnd::Refused);
        }
        if (chain.Followed == MaxLinks)
            return ends(TLinkChainEnd::Broken);
        // The link's own handle, so that the target is that of the link looked at.
        std::array<char, PATH_MAX> target;
        const ssize_t size = ::readlinkat(link.Get(), "", target.data(), target.size());
        if (size <= 0 || static_cast<std::size_t>(size) == target.size())
            return ends(TLinkChainEnd::Broken);
        const QByteArray next(target.data(), size);
        chain.Path = next.startsWith('/') ? next : folder + '/' + next;
        ++chain.Followed;
    }
}

std::string WhyLinksRefused(const std::string& fileName)
{
    const std::optional<QString> host = DosPathToHost(fileName);
    if (!host)
        return {};
    const TLinkChain chain = FollowLinkChain(QFile::encodeName(*host));
    if (chain.End != TLinkChainEnd::Refused)
        return {};
    return "the symbolic link " + chain.Path.toStdString() + " belongs to user " + std::to_string(chain.LinkOwner) +
        ", who is neither this user, root nor the owner of its folder (user " + std::to_string(chain.FolderOwner) +
        "), so it is not followed";
}
