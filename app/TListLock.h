#pragma once
// One list, one program. A phone list program holds the lock of its list file for its whole run,
// so that a second one started on the same list cannot save over the first one's entries: it
// says that the list is open elsewhere, and ends without touching the file.
//
// The lock is a kernel lock (TFileLock) on the lock file beside the file a save of the list
// replaces, its symbolic links followed: named after it, with a dot before and ".lock" after (beside
// the list's own name, when a link on the way is one that is not followed). Every way of
// naming that file (a link, a bind mount, a drive named through a link) meets the same lock, and
// it goes with the program however the program ends. The lock file has the list's owner and
// group, and opens only for those who may write the list: read and write for each of owner,
// group and others exactly where the list gives write (0644 gives 0600, 0664 gives 0660; 0600
// when there is no list yet). So whoever may save the list may lock it, and whoever may only read
// it cannot keep its owner out. The lock file stays.
//
// A window takes a write lock. A read lock that another program holds on the lock file is never
// a phone list window: the program then says so on standard error and runs on unlocked, as when
// no lock can be had.
//
// Whatever is under the lock file's name that is no lock file (TFileLock.h: a file of someone who
// may not write the list, a second name of another file, anything but an empty regular file) is
// neither opened nor changed. The program then takes a lock of the user's own: on a file in the
// user's runtime folder (RuntimeFolder.h), named after the device and inode of the lock file's
// folder and the lock file's name, which stay when a save replaces the list and are there before
// there is a list. No other user can make or hold that lock, and it keeps out only the user's own
// other windows on the list. Beside a lock file that it holds, the program holds that lock too, so
// that the user's own second start is refused whichever of the two the first one holds.

#include "app/ListFile.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/HeldFolder.h"
#include "platform/files/TFileLock.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class TListLock {
public:
    // Tries to take the lock of the list file. When no lock can be had at all (no folder for the
    // list yet, a read-only one, a file system without locks, another program's read lock), the
    // program runs on without one.
    TListLock();

    bool Held() const { return IsIn(TFileLock::TState::Held); }
    // Whether another running program holds the lock; then this one does not.
    bool HeldElsewhere() const { return IsIn(TFileLock::TState::HeldElsewhere); }
    // Why there is no lock, when neither holds it: a line for the user.
    const std::string& WhyUnlocked() const { return FWhy; }
    // Why the lock held is the user's own only, keeping out none of another user's windows: what
    // the lock file beside the list is (TFileLock::Why). Empty when the lock file is held.
    const std::string& WhyOwnLockOnly() const { return FWhyOwnLockOnly; }
    // Which file the lock held here or elsewhere is on: every program of this user on the same
    // list finds the same one, the user's own lock file when that is the one in the way.
    std::optional<TFileId> LockFile() const;
    // The socket the program holding the lock listens on for a second start (OpenWindow.h).
    std::optional<QString> OpenWindowSocket() const;

private:
    // The lock whose state is this one's, or none when there is no lock at all.
    const TFileLock* Deciding() const;
    bool IsIn(TFileLock::TState state) const { return Deciding() && Deciding()->State() == state; }

    // The list's folder, held before the lock is taken in it and for as long as the lock is
    // (HeldFolder.h): the saves of this run go to the folder the lock is in, or nowhere.
    THeldFolder FFolder{ListFolderPath()};
    std::unique_ptr<TFileLock> FLock;    // on the lock file beside the list
    std::unique_ptr<TFileLock> FOwnLock; // in the user's runtime folder, when there is one
    std::string FWhy;
    std::string FWhyOwnLockOnly;
};

// How long a second start waits for the open window's answer.
inline constexpr std::chrono::milliseconds OpenWindowAnswerWait{1000};

// Opens the list for this program's run, at start-up before the window: takes the lock and,
// while holding it, removes what interrupted saves of the list and of its backup left. Without a
// lock, or with the user's own only, says why in one line on standard error, removes nothing and
// runs on. False when another window has the list open, after saying so on standard error and
// asking that window to come to the front; when it does not answer that it is, in the standard
// error box as well. The program then ends with ExitListInUse (CommandLine.h).
bool OpenListAlone(TListLock& lock);
