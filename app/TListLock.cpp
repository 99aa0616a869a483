#include "app/TListLock.h"

#include "app/CommandLine.h"
#include "app/ListFile.h"
#include "app/OpenWindow.h"
#include "platform/application/TApplication.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/FileFault.h"
#include "platform/files/TSaveFileStream.h"

#include <cstdio>

#include <sys/stat.h>

namespace {

// The lock file of the file at that host path: beside it, named after it.
QByteArray LockFileOf(const QByteArray& hostPath)
{
    const qsizetype slash = hostPath.lastIndexOf('/');
    return hostPath.left(slash + 1) + "." + hostPath.mid(slash + 1) + ".lock";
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
        FWhy = "there is no folder for the list";
        return;
    }
    // The list's attributes, when the list is there, never those of what a link that is not
    // followed leads to: they decide who may open the lock file.
    std::optional<TFileAttributes> attributes;
    if (struct stat status{}; ::lstat(list->constData(), &status) == 0 && S_ISREG(status.st_mode))
        attributes = AttributesOf(status);
    FLock = std::make_unique<TFileLock>(LockFileOf(*list), attributes);
    if (FLock->State() == TFileLock::TState::Unavailable)
        FWhy = FLock->Why();
}

std::optional<TFileId> TListLock::LockFile() const
{
    if (Held() || HeldElsewhere())
        return FLock->Id();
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
    RemoveInterruptedSaves(ListFilePath, ListLinks());
    RemoveInterruptedBackups();
    return true;
}
