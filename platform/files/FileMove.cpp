#include "platform/files/FileMove.h"

#include "platform/files/HeldFolder.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Whether this process may move what others own in a sticky folder: CAP_FOWNER in its effective
// set, as root has it.
bool MayMoveOthersNames()
{
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return ::geteuid() == 0;
    return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// Whether the sticky bit of the name's folder keeps it from this user: only the name's owner,
// the folder's owner and a process with CAP_FOWNER may rename, replace or remove it there.
bool IsKeptForItsOwner(const QByteArray& hostPath, const struct stat& status)
{
    const uid_t user = ::geteuid();
    if (status.st_uid == user)
        return false;
    const qsizetype slash = hostPath.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? hostPath.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    struct stat folderStatus {};
    if (::stat(folder.constData(), &folderStatus) != 0)
        return false;
    return (folderStatus.st_mode & S_ISVTX) != 0 && folderStatus.st_uid != user && !MayMoveOthersNames();
}

TNameKind NameKindOf(const QByteArray& hostPath)
{
    struct stat status {};
    if (::lstat(hostPath.constData(), &status) != 0)
        return errno == ENOENT ? TNameKind::Free : TNameKind::Other;
    if (IsKeptForItsOwner(hostPath, status))
        return TNameKind::Unmovable;
    return S_ISREG(status.st_mode) || S_ISLNK(status.st_mode) ? TNameKind::Movable : TNameKind::Other;
}

} // namespace

TNameKind NameKind(const std::string& fileName)
{
    const std::optional<QByteArray> path = FileHostPath(fileName);
    return path ? NameKindOf(*path) : TNameKind::Other;
}

bool MoveFile(const std::string& from, const std::string& to)
{
    const std::optional<QByteArray> source = FileHostPath(from);
    const std::optional<QByteArray> target = FileHostPath(to);
    if (!source || !target)
        return false;
    switch (NameKindOf(*source)) {
    case TNameKind::Free:
        return true;
    case TNameKind::Movable:
        return std::rename(source->constData(), target->constData()) == 0;
    case TNameKind::Unmovable:
        errno = EPERM;
        break;
    case TNameKind::Other:
        break;
    }
    return false;
}

bool SyncHostFolder(const QByteArray& hostFolder)
{
    const int handle = ::open(hostFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    return ::close(handle) == 0 && synced;
}

bool SyncFolder(const std::string& folder)
{
    const std::optional<QByteArray> path = FileHostPath(folder);
    return path && SyncHostFolder(*path);
}
