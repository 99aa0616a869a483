/*
 * Lets one program at a time work on the list file, through a lock file beside it. The constructor
 * tries for the lock and notes in FWhy why none could be had. OpenListAlone then acts on the
 * outcome: held elsewhere stops the start, no lock lets it go on with a warning, and a held lock
 * also permits the removal of interrupted saves.
 */
#include "app/ListLock.h"

#include "app/CommandLine.h"
#include "app/ListFile.h"
#include "platform/application/TApplication.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/TSaveFileStream.h"

#include <cstdio>

#include <sys/stat.h>

std::optional<QByteArray> ListLockFilePath()
{
    const std::optional<QByteArray> list = SavedHostPath(ListFilePath);
    if (!list)
        return std::nullopt;
    const qsizetype slash = list->lastIndexOf('/');
    // A list at /d/ruvo.dat gives /d/.ruvo.dat.lock.
    return list->left(slash + 1) + "." + list->mid(slash + 1) + ".lock";
}

TListLock::TListLock()
{
    const std::optional<QByteArray> lockFile = ListLockFilePath();
    if (!lockFile) {
        FWhy = "there is no folder for the list";
        return;
    }
    // The list's attributes, when the list is there, for a lock file made now.
    std::optional<TFileAttributes> attributes;
    struct stat list {};
    // When stat fails or finds no regular file, attributes stays empty and the lock is still
    // tried.
    if (const std::optional<QByteArray> path = SavedHostPath(ListFilePath);
        path && ::stat(path->constData(), &list) == 0 && S_ISREG(list.st_mode))
        attributes = AttributesOf(list);
    FLock = std::make_unique<TFileLock>(*lockFile, attributes);
    if (FLock->State() == TFileLock::TState::Unavailable)
        FWhy = FLock->Why();
}

// The holder and a program refused the lock both get the identity, from which OpenWindowSocketPath
// can build one socket name for both.
std::optional<TFileId> TListLock::LockFile() const
{
    if (Held() || HeldElsewhere())
        return FLock->Id();
    return std::nullopt;
}

bool OpenListAlone(TListLock& lock)
{
    if (lock.HeldElsewhere()) {
        Application->ShowException(
            Exception(std::string(ListFilePath) + " is already open in another phone list window"));
        return false;
    }
    // Without the lock another program may be saving this very list: nothing is removed then.
    if (!lock.Held()) {
        std::fprintf(stderr, "%s: %s is not locked against other phone list windows: %s\n", ProgramName, ListFilePath,
                     lock.WhyUnlocked().c_str());
        return true;
    }
    RemoveInterruptedSaves(ListFilePath);
    RemoveInterruptedSaves(ListBackupPath, TSaveLinks::Replace);
    return true;
}
