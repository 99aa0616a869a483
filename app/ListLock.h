#pragma once
// One list, one program. A phone list program holds the lock of its list file for its whole run,
// so that a second one started on the same list cannot save over the first one's entries: it
// says that the list is open elsewhere, and ends without touching the file.
//
// The lock is a QLockFile in the user's runtime directory, named after the list's host path, so
// that it can be made even when the list's folder is missing or read-only. Only the lock of a
// program that no longer runs is taken over, however old a live one's is.

#include <QLockFile>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class TListLock {
public:
    // Tries to take the lock of the list file. When no lock can be made at all (there is no
    // runtime directory, or no host path for the list), the program runs on without one.
    TListLock();

    bool Held() const { return FLock && FLock->isLocked(); }
    // Whether another running program holds the lock; then this one does not.
    bool HeldElsewhere() const { return FHeldElsewhere; }
    // The socket the program holding the lock listens on for a second start (OpenWindow.h).
    std::optional<QString> OpenWindowSocket() const;

private:
    std::unique_ptr<QLockFile> FLock;
    bool FHeldElsewhere = false;
};

// The lock file of the list at that host path: "phonelist-<hash>.lock" in the user's runtime
// directory, the hash that of the path with its symbolic links resolved, so that two ways of
// naming one list give one lock. Nothing when there is no runtime directory.
std::optional<QString> ListLockFileName(const QString& listHostPath);

// How long a second start waits for the open window's answer.
inline constexpr std::chrono::milliseconds OpenWindowAnswerWait{1000};

// Opens the list for this program's run, at start-up before the window: takes the lock and,
// while holding it, removes what interrupted saves of the list and of its backup left. False
// when another window has the list open, after saying so on standard error and asking that
// window to come to the front; when it does not answer that it is, in the standard error box as
// well. The program then ends with ExitListInUse (CommandLine.h).
bool OpenListAlone(TListLock& lock);
