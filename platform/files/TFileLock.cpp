#include "platform/files/TFileLock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int OpenFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// How often a lock that is let go of between the try and the look at its holder is tried again.
constexpr int LockTries = 3;

// Opens the lock file, making it when it is not there. A new one is private until it has its
// attributes.
int OpenLockFile(const QByteArray& hostPath)
{
    while (true) {
        const int made = ::open(hostPath.constData(), OpenFlags | O_CREAT | O_EXCL, 0600);
        if (made >= 0 || errno != EEXIST)
            return made;
        const int opened = ::open(hostPath.constData(), OpenFlags);
        // Gone again between the two: made anew.
        if (opened >= 0 || errno != ENOENT)
            return opened;
    }
}

// The lock file's attributes for the guarded file's: read and write for each of owner, group
// and others that may write the guarded file, and nothing else.
TFileAttributes LockFileAttributes(const TFileAttributes& guarded)
{
    const unsigned write = guarded.Mode & 0222u;
    return {write | write << 1, guarded.Owner, guarded.Group};
}

struct flock WholeFile(short type)
{
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return whole;
}

} // namespace

TFileLock::TFileLock(const QByteArray& hostPath, const std::optional<TFileAttributes>& guarded)
{
    FHandle = OpenLockFile(hostPath);
    if (FHandle < 0) {
        Unavailable("cannot open", hostPath, errno);
        return;
    }
    struct stat status {};
    if (::fstat(FHandle, &status) != 0) {
        Unavailable("cannot look at", hostPath, errno);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        Unavailable("cannot lock", hostPath, EINVAL);
        return;
    }
    // A lock file made now is this user's own; one of another's stays as its owner left it.
    if (guarded && status.st_uid == ::geteuid() && !GiveAttributes(FHandle, LockFileAttributes(*guarded))) {
        Unavailable("cannot set the mode of", hostPath, errno);
        return;
    }
    FId = {status.st_dev, status.st_ino};
    Lock(hostPath);
}

TFileLock::~TFileLock()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

void TFileLock::Lock(const QByteArray& hostPath)
{
    for (int attempt = 0; attempt < LockTries; ++attempt) {
        struct flock whole = WholeFile(F_WRLCK);
        if (::fcntl(FHandle, F_OFD_SETLK, &whole) == 0) {
            FState = TState::Held;
            return;
        }
        if (errno != EAGAIN && errno != EACCES) {
            Unavailable("cannot lock", hostPath, errno);
            return;
        }
        // Who is in the way: a holder of this lock takes a write lock, and nothing else does.
        struct flock holder = WholeFile(F_WRLCK);
        if (::fcntl(FHandle, F_OFD_GETLK, &holder) != 0) {
            Unavailable("cannot lock", hostPath, errno);
            return;
        }
        if (holder.l_type == F_WRLCK) {
            FState = TState::HeldElsewhere;
            return;
        }
        if (holder.l_type == F_RDLCK) {
            // A process-associated lock names its process; an open file description lock none.
            const std::string which =
                holder.l_pid > 0 ? "another program (process " + std::to_string(holder.l_pid) + ")" : "another program";
            Unavailable("cannot lock", hostPath, which + " holds a read lock on it");
            return;
        }
    }
    // Taken and let go of again at every try.
    Unavailable("cannot lock", hostPath, EAGAIN);
}

void TFileLock::Unavailable(const char* step, const QByteArray& hostPath, const std::string& reason)
{
    if (FHandle >= 0)
        ::close(std::exchange(FHandle, -1));
    FState = TState::Unavailable;
    FId = {};
    FWhy = std::string(step) + " " + hostPath.toStdString() + ": " + reason;
}

void TFileLock::Unavailable(const char* step, const QByteArray& hostPath, int error)
{
    Unavailable(step, hostPath, std::string(std::strerror(error)));
}
