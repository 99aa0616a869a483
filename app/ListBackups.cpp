#include "app/ListBackups.h"

#include "app/ListFile.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/FileCopy.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileKind.h"
#include "platform/files/FileMove.h"
#include "platform/files/TSaveFileStream.h"

#include <cerrno>
#include <string_view>
#include <utility>

namespace {

// The list file's path with another extension in place of its own.
std::string WithExtension(std::string_view extension)
{
    const std::string_view path = ListFilePath;
    return std::string(path.substr(0, path.rfind('.') + 1)) + std::string(extension);
}

// The error of a backup that cannot be placed: it names the backup; its fault, the name that
// stopped it.
EFCreateError CannotPlaceBackup(const std::string& at, int error = 0)
{
    return FileCreateError(ListBackupPath(), FaultAt(at, error));
}

// The names of the chain that this user may take, newest first, up to the first free one (or
// all of them, with none free): another user's that this user may not move are left out. Every
// name is looked at, so that what stops the rotation stops it before its first step.
std::vector<std::string> NamesToRotate()
{
    const std::vector<std::string> chain = ListBackupChain();
    std::vector<std::string> names;
    bool freeNameFound = false;
    for (const std::string& name : chain) {
        switch (NameKind(name)) {
        case TNameKind::Free:
            if (!freeNameFound)
                names.push_back(name);
            freeNameFound = true;
            break;
        case TNameKind::Movable:
            if (!freeNameFound)
                names.push_back(name);
            break;
        case TNameKind::Unmovable:
            break;
        case TNameKind::Other:
            throw CannotPlaceBackup(name);
        }
    }
    if (names.empty())
        throw CannotPlaceBackup(chain.back(), EPERM);
    return names;
}

} // namespace

std::string ListBackupPath()
{
    return WithExtension("bak");
}

std::string ListOlderBackupPath(int n)
{
    return WithExtension(std::string{'b', char('0' + n / 10), char('0' + n % 10)});
}

std::vector<std::string> ListBackupChain()
{
    std::vector<std::string> chain{ListBackupPath()};
    for (int n = 1; n <= ListOlderBackups; ++n)
        chain.push_back(ListOlderBackupPath(n));
    return chain;
}

void RemoveInterruptedBackups()
{
    RemoveInterruptedSaves(ListBackupChain(), TSaveLinks::Replace);
}

std::string PlaceNewestBackup(const std::string& temporaryName, const std::optional<std::string>& replacing)
{
    if (NameKind(temporaryName) != TNameKind::Movable)
        throw CannotPlaceBackup(temporaryName);
    std::string newest;
    if (replacing) {
        const TNameKind kind = NameKind(*replacing);
        if (kind != TNameKind::Movable && kind != TNameKind::Free)
            throw CannotPlaceBackup(*replacing);
        newest = *replacing;
    } else {
        // The backups before the first free name move on by one, the oldest first; with none
        // free, the oldest is replaced. Each step is one rename, so whatever stops the rotation
        // part way leaves each backup under some name and a free name below, where the next
        // rotation stops.
        const std::vector<std::string> names = NamesToRotate();
        for (std::size_t n = names.size() - 1; n > 0; --n) {
            if (!MoveFile(names[n - 1], names[n]))
                throw CannotPlaceBackup(names[n - 1], errno);
        }
        newest = names.front();
    }
    if (!MoveFile(temporaryName, newest))
        throw CannotPlaceBackup(temporaryName, errno);
    if (!SyncFolder(ListFolderPath()))
        throw CannotPlaceBackup(ListFolderPath(), errno);
    return newest;
}

TKeptCopy KeepBackup(const std::optional<std::string>& replacing)
{
    // The copy waits beside the name it is to take, which is this user's or free: another's
    // there could stop the copy itself.
    const std::string takes = replacing ? *replacing : NamesToRotate().front();
    try {
        TFileCopy copy(ListFilePath, takes);
        std::string backup = PlaceNewestBackup(copy.TemporaryName(), replacing);
        return {.File = copy.Source(), .Backup = std::move(backup)};
    } catch (const EFCreateError& error) {
        throw FileCreateError(ListBackupPath(), error.Fault());
    }
}
