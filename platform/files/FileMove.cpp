#include "platform/files/FileMove.h"

#include "platform/files/HeldFolder.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TNameKind NameKindOf(const QByteArray& hostPath)
{
    struct stat status {};
    if (::lstat(hostPath.constData(), &status) != 0)
        return errno == ENOENT ? TNameKind::Free : TNameKind::Other;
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
