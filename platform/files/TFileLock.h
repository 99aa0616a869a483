#pragma once
// An advisory lock on a lock file, held by the kernel for as long as this process keeps the file
// open (an open file description lock): it goes when the process ends, however it ends, so no
// lock is ever left behind, and every path to the lock file (a symbolic link, a bind mount, a
// second name of its folder) meets the same lock. Only processes that ask for the lock heed it.

#include "platform/files/FileIdentity.h"

#include <QByteArray>

#include <optional>
#include <string>

class TFileLock {
public:
    enum class TState {
        Held,          // this process holds the lock
        HeldElsewhere, // another process holds it
        Unavailable,   // the lock file cannot be opened or locked; Why says why
    };

    // Opens the lock file at the host path, creating it with the attributes given (as far as
    // GiveAttributes may give them; the umask's bits without), and tries to lock it without
    // waiting. A symbolic link or anything but a regular file under that name is Unavailable,
    // and left as it is. The lock file is opened for writing: whoever may not write it cannot
    // lock it, and so cannot keep another from it.
    TFileLock(const QByteArray& hostPath, const std::optional<TFileAttributes>& attributes);
    // Lets go of the lock; the lock file stays.
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    TState State() const { return FState; }
    // Why the lock is Unavailable: what could not be done to the lock file, and the system's
    // error ("cannot open /x/.lock: Permission denied").
    const std::string& Why() const { return FWhy; }
    // Which file the lock file is, unless the lock is Unavailable.
    const TFileId& Id() const { return FId; }

private:
    void Unavailable(const char* step, const QByteArray& hostPath, int error);

    int FHandle = -1;
    TState FState = TState::Unavailable;
    std::string FWhy;
    TFileId FId;
};
