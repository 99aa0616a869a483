/*
 * Opens or creates a lock file and tries once for a write lock on it. The constructor does all the
 * work, and its outcome stays in FState for the object's life. A step that fails goes through
 * Unavailable, which closes the handle and records the reason; when the lock is held elsewhere,
 * the handle stays open and FId stays set.
 */
#include "platform/files/TFileLock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NOFOLLOW makes the open fail on a symbolic link; O_CLOEXEC keeps a program started by exec
// from inheriting the handle, and the lock with it.
constexpr int OpenFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Opens the lock file, creating it when it is not there. A new one is private until it has the
// attributes.
int OpenLockFile(const QByteArray& hostPath, const std::optional<TFileAttributes>& attributes)
{
    while (true) {
        // O_EXCL tells a file made here from one already there, whose attributes are left alone.
        const int created = ::open(hostPath.constData(), OpenFlags | O_CREAT | O_EXCL, attributes ? 0600 : 0666);
        if (created >= 0) {
            if (attributes &&
                !GiveAttributes(created, {attributes->Mode & 0666u, attributes->Owner, attributes->Group})) {
                // Saved because close may overwrite errno, which the constructor reads for the
                // reason.
                const int error = errno;
                ::close(created);
                errno = error;
                return -1;
            }
            return created;
        }
        if (errno != EEXIST)
            return -1;
        const int opened = ::open(hostPath.constData(), OpenFlags);
        // Gone again between the two: made anew.
        if (opened >= 0 || errno != ENOENT)
            return opened;
    }
}

} // namespace

TFileLock::TFileLock(const QByteArray& hostPath, const std::optional<TFileAttributes>& attributes)
{
    FHandle = OpenLockFile(hostPath, attributes);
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
    FId = {status.st_dev, status.st_ino};
    // The zeros count: a length of 0 reaches to the end of the file however it grows, and
    // F_OFD_SETLK requires l_pid to be 0.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(FHandle, F_OFD_SETLK, &whole) == 0) {
        FState = TState::Held;
        return;
    }
    if (errno == EAGAIN || errno == EACCES) {
        FState = TState::HeldElsewhere;
        return;
    }
    Unavailable("cannot lock", hostPath, errno);
}

TFileLock::~TFileLock()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

void TFileLock::Unavailable(const char* step, const QByteArray& hostPath, int error)
{
    // Reset to -1 so that the destructor does not close the handle a second time.
    if (FHandle >= 0)
        ::close(std::exchange(FHandle, -1));
    FState = TState::Unavailable;
    FId = {};
    FWhy = std::string(step) + " " + hostPath.toStdString() + ": " + std::strerror(error);
}
