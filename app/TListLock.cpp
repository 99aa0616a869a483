#include "app/TListLock.h"

#include "app/CommandLine.h"
#include "app/ListBackups.h"
#include "app/ListFile.h"
#include "app/OpenWindow.h"
#include "app/RuntimeFolder.h"
#include "platform/application/TApplication.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/DosPath.h"
#include "platform/files/FileFault.h"
#include "platform/files/TSaveFileStream.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstdio>

#include <sys/stat.h>

namespace {

// The lock file of the file at that host path: beside it, named after it.
QByteArray LockFileOf(const QByteArray& hostPath)
{
    const qsizetype slash = hostPath.lastIndexOf('/');
    return hostPath.left(slash + 1) + "." + hostPath.mid(slash + 1) + ".lock";
}

// The file of the user's own lock for the lock file at that host path, in the user's runtime
// folder: named after the device and inode of the lock file's folder, and a digest of its name,
// which may be as long as a name can be. Nothing without a runtime folder, or when the folder
// cannot be looked at.
std::optional<QByteArray> OwnLockFileOf(const QByteArray& lockFile)
{
    const std::optional<QString> runtime = OwnRuntimeFolder();
    const qsizetype slash = lockFile.lastIndexOf('/');
    struct stat folder {};
    if (!runtime || ::stat(slash > 0 ? lockFile.left(slash).constData() : "/", &folder) != 0)
        return std::nullopt;
    const QByteArray name = QCryptographicHash::hash(lockFile.mid(slash + 1), QCryptographicHash::Sha256).toHex();
    return QFile::encodeName(*runtime) + "/phonelist-" + QByteArray::number(static_cast<qulonglong>(folder.st_dev)) +
        "-" + QByteArray::number(static_cast<qulonglong>(folder.st_ino)) + "-" + name + ".lock";
}

// How the saves of the list take its symbolic links: they follow them, unless they may not (a
// link that is not followed, LinkChain.h); then the next save replaces the link itself, in the
// list's folder, and the lock and the leftovers of saves are there too.
TSaveLinks ListLinks()
{
    return SavedHostPath(ListFilePath, TSaveLinks::Follow) ? TSaveLinks::Follow : TSaveLinks::Replace;
}

} // namespace

TListLock::TListLock()
{
    const std::optional<QByteArray> list = SavedHostPath(ListFilePath, ListLinks());
    if (!list) {
        const std::optional<QString> named = DosPathToHost(ListFilePath);
        FWhy = named && FolderProblemOf(QFile::encodeName(*named)) == TFolderProblem::RefusedLink
            ? "a folder on the list's way is a symbolic link of another user, which is not followed"
            : "there is no folder for the list";
        return;
    }
    // The list's attributes, when the list is there, never those of what a link that is not
    // followed leads to: they decide who may open the lock file.
    std::optional<TFileAttributes> attributes;
    if (struct stat status{}; ::lstat(list->constData(), &status) == 0 && S_ISREG(status.st_mode))
        attributes = AttributesOf(status);
    const QByteArray lockFile = LockFileOf(*list);
    FLock = std::make_unique<TFileLock>(lockFile, attributes);
    switch (FLock->State()) {
    case TFileLock::TState::Unavailable:
        FWhy = FLock->Why();
        return;
    case TFileLock::TState::HeldElsewhere:
        return;
    case TFileLock::TState::Held:
    case TFileLock::TState::Refused:
        break;
    }
    if (const std::optional<QByteArray> own = OwnLockFileOf(lockFile))
        FOwnLock = std::make_unique<TFileLock>(*own, std::nullopt);
    if (FLock->State() != TFileLock::TState::Refused)
        return;
    if (Held())
        FWhyOwnLockOnly = FLock->Why();
    else if (!HeldElsewhere())
        FWhy = FLock->Why() + "; " +
            (FOwnLock ? FOwnLock->Why()
                      : std::string("this user has no runtime folder of their own for a lock instead"));
}

const TFileLock* TListLock::Deciding() const
{
    if (!FLock)
        return nullptr;
    const TFileLock::TState own = FOwnLock ? FOwnLock->State() : TFileLock::TState::Unavailable;
    switch (FLock->State()) {
    case TFileLock::TState::HeldElsewhere:
        return FLock.get();
    case TFileLock::TState::Held:
        // A window of this user's that holds only the user's own lock has the list open.
        return own == TFileLock::TState::HeldElsewhere ? FOwnLock.get() : FLock.get();
    case TFileLock::TState::Refused:
        return own == TFileLock::TState::Held || own == TFileLock::TState::HeldElsewhere ? FOwnLock.get() : nullptr;
    case TFileLock::TState::Unavailable:
        break;
    }
    return nullptr;
}

std::optional<TFileId> TListLock::LockFile() const
{
    if (Held() || HeldElsewhere())
        return Deciding()->Id();
    return std::nullopt;
}

std::optional<QString> TListLock::OpenWindowSocket() const
{
    const std::optional<TFileId> lockFile = LockFile();
    return lockFile ? OpenWindowSocketPath(*lockFile) : std::nullopt;
}

bool OpenListAlone(TListLock& lock)
{
    if (lock.HeldElsewhere()) {
        // Said on standard error, and in a box unless the open window could come to the front.
        const std::string openElsewhere = std::string(ListFilePath) + " is already open in another phone list window";
        std::fprintf(stderr, "%s: %s.\n", ProgramName, openElsewhere.c_str());
        const std::optional<QString> socket = lock.OpenWindowSocket();
        if (!socket || !AskOpenWindowToFront(*socket, qgetenv("XDG_ACTIVATION_TOKEN"), OpenWindowAnswerWait))
            Application->ShowException(Exception(openElsewhere), HostPathLine(ListFilePath));
        return false;
    }
    // Without the lock another program may be saving this very list: nothing is removed then.
    if (!lock.Held()) {
        std::fprintf(stderr, "%s: %s is not locked against other phone list windows: %s\n", ProgramName, ListFilePath,
                     lock.WhyUnlocked().c_str());
        return true;
    }
    // Nor while another user's program may be: the user's own lock does not keep it out.
    if (!lock.WhyOwnLockOnly().empty()) {
        std::fprintf(stderr, "%s: %s is locked against this user's other phone list windows only: %s\n", ProgramName,
                     ListFilePath, lock.WhyOwnLockOnly().c_str());
        return true;
    }
    RemoveInterruptedSaves(ListFilePath, ListLinks());
    RemoveInterruptedBackups();
    return true;
}
