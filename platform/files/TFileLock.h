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
//
// Nor can anyone keep a writer out with a lock file of their own making, or turn the lock file
// into a way to another file: only an empty regular file of one name, whose owner may write the
// guarded file, is a lock file. Anything else under its name is Refused, neither opened nor
// changed, and whoever relies on the lock has to find another (TListLock takes one of the user's
// own then).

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
        Refused,       // what is under the lock file's name is no lock file (above); Why says why
    };

    // Looks at what is under the host path and, when it is a lock file or nothing, opens it (or
    // makes it) and tries to lock it without waiting. The opened file is looked at again and must
    // be the one looked at before, and still a lock file, before anything is done to it. The
    // guarded file's attributes decide the lock file's: one made now, and one there that is this
    // user's own, get the guarded file's owner and group and the mode above, as far as
    // GiveAttributes may give them (the umask takes nothing off). Only one who may write the
    // guarded file makes a lock file or uses one; without a guarded file, only this user and
    // root, and one made now is 0600 and one there stays as it is. Who may write is told by the
    // permission bits and, for another user, the groups the account database gives them. The
    // lock file is opened for writing: whoever may not write it cannot lock it.
    TFileLock(const QByteArray& hostPath, const std::optional<TFileAttributes>& guarded);
    // Lets go of the lock; the lock file stays.
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    TState State() const { return FState; }
    // Why the lock is Unavailable: what could not be done to the lock file, and the system's
    // error ("cannot open /x/.lock: Permission denied") or the read lock in the way ("cannot lock
    // /x/.lock: another program (process 812) holds a read lock on it"). Why it is Refused: "/x/.lock
    // is not used: it belongs to user 1002, who may not write the file it guards" (or "it is not a
    // regular file", "it has more than one name", "it is not empty", "it was replaced while it was
    // opened", "this user may not write the file it guards").
    const std::string& Why() const { return FWhy; }
    // Which file the lock file is, when the lock is Held or HeldElsewhere.
    const TFileId& Id() const { return FId; }

private:
    // Opens the lock file once it is looked at and found one, or makes it; -1 after setting the
    // state otherwise.
    int Open(const QByteArray& hostPath, const std::optional<TFileAttributes>& guarded);
    void Lock(const QByteArray& hostPath);
    void Refuse(const QByteArray& hostPath, const std::string& reason);
    void Unavailable(const char* step, const QByteArray& hostPath, const std::string& reason);
    void Unavailable(const char* step, const QByteArray& hostPath, int error);

    int FHandle = -1;
    TState FState = TState::Unavailable;
    std::string FWhy;
    TFileId FId;
};
