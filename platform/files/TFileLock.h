#pragma once
// An advisory lock on a lock file, held by the kernel for as long as this process keeps the file
// open (an open file description lock): it goes when the process ends, however it ends, so no
// lock is ever left behind, and every path to the lock file (a symbolic link, a bind mount, a
// second name of its folder) meets the same lock. Only processes that ask for the lock heed it.
//
// The lock file guards another file, and opens only for those who may write that one: owner,
// group and others each get read and write on it exactly where the guarded file gives them write
// (0644 gives 0600, 0664 gives 0660). So whoever may only read the guarded file cannot open the
// lock file, and cannot keep a writer out with a lock of their own. The lock is a write lock, the
// only kind its holders take: a read lock that another process holds on the lock file is not
// one, and leaves the lock Unavailable rather than HeldElsewhere.

#include "platform/files/FileIdentity.h"

#include <QByteArray>

#include <optional>
#include <string>

class TFileLock {
public:
    enum class TState {
        Held,          // this process holds the lock
        HeldElsewhere, // another process holds it
        Unavailable,   // the lock file cannot be opened or locked, or is read-locked; Why says why
    };

    // Opens the lock file at the host path and tries to lock it without waiting. The guarded
    // file's attributes decide the lock file's: one made now, and one there that is this user's
    // own, get the guarded file's owner and group and the mode above, as far as GiveAttributes
    // may give them (the umask takes nothing off). Without a guarded file, one made now is 0600
    // and one there stays as it is. A symbolic link or anything but a regular file under that
    // name is Unavailable, and left as it is. The lock file is opened for writing: whoever may
    // not write it cannot lock it.
    TFileLock(const QByteArray& hostPath, const std::optional<TFileAttributes>& guarded);
    // Lets go of the lock; the lock file stays.
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    TState State() const { return FState; }
    // Why the lock is Unavailable: what could not be done to the lock file, and the system's
    // error ("cannot open /x/.lock: Permission denied") or the read lock in the way ("cannot lock
    // /x/.lock: another program (process 812) holds a read lock on it").
    const std::string& Why() const { return FWhy; }
    // Which file the lock file is, unless the lock is Unavailable.
    const TFileId& Id() const { return FId; }

private:
    void Lock(const QByteArray& hostPath);
    void Unavailable(const char* step, const QByteArray& hostPath, const std::string& reason);
    void Unavailable(const char* step, const QByteArray& hostPath, int error);

    int FHandle = -1;
    TState FState = TState::Unavailable;
    std::string FWhy;
    TFileId FId;
};
