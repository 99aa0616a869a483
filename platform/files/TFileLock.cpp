#include "platform/files/TFileLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NOFOLLOW makes the open fail on a symbolic link; O_CLOEXEC keeps a program started by exec
// from inheriting the handle, and the lock with it.
constexpr int OpenFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// How often a lock that is let go of between the try and the look at its holder is tried again.
constexpr int LockTries = 3;
// How often the name is looked at anew when a file comes or goes under it between the look and
// the open.
constexpr int OpenTries = 3;
// The most room an account's entry may take in the account database.
constexpr std::size_t MaxAccountEntry = 1 << 20;

bool Contains(const std::vector<gid_t>& groups, gid_t group)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Whether this process is in the group: as its effective group or as one of its others.
bool ThisProcessIsIn(gid_t group)
{
    if (::getegid() == group)
        return true;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    return Contains(groups, group);
}

// Whether the account database puts the user in the group, as their first group or another;
// a user without an account is in none.
bool AccountIsIn(uid_t user, gid_t group)
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < MaxAccountEntry)
        buffer.resize(buffer.size() * 2);
    if (!found)
        return false;
    if (found->pw_gid == group)
        return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        // count now says how many there are.
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(static_cast<std::size_t>(count));
    return Contains(groups, group);
}

// Whether the user may write a file of those attributes: root may, and its owner, who may give
// themselves write at any time; anyone else as the group's write bit says for a member of the
// file's group, and as the others' write bit says for everyone else.
bool MayWrite(uid_t user, const TFileAttributes& file)
{
    if (user == 0 || user == file.Owner)
        return true;
    if ((file.Mode & (S_IWGRP | S_IWOTH)) == 0)
        return false;
    const bool member = user == ::geteuid() ? ThisProcessIsIn(file.Group) : AccountIsIn(user, file.Group);
    return (file.Mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

// Why what the look found is no lock file (TFileLock.h), or nothing when it is one.
std::optional<std::string> WhyNoLockFile(const struct stat& status, const std::optional<TFileAttributes>& guarded)
{
    if (!S_ISREG(status.st_mode))
        return "it is not a regular file";
    if (status.st_nlink > 1)
        return "it has more than one name";
    if (status.st_size != 0)
        return "it is not empty";
    const std::string owner = "it belongs to user " + std::to_string(status.st_uid);
    if (guarded && !MayWrite(status.st_uid, *guarded))
        return owner + ", who may not write the file it guards";
    if (!guarded && status.st_uid != ::geteuid() && status.st_uid != 0)
        return owner + ", neither this user nor root";
    return std::nullopt;
}

TFileId IdOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino};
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
    if (guarded && !MayWrite(::geteuid(), *guarded)) {
        Refuse(hostPath, "this user may not write the file it guards");
        return;
    }
    FHandle = Open(hostPath, guarded);
    if (FHandle < 0)
        return;
    // What the name led to when it was opened is the file looked at, unless a name was added or
    // taken away in between: looked at again on the handle.
    struct stat status {};
    if (::fstat(FHandle, &status) != 0) {
        Unavailable("cannot look at", hostPath, errno);
        return;
    }
    if (status.st_nlink == 0) {
        Refuse(hostPath, "it was replaced while it was opened");
        return;
    }
    if (const std::optional<std::string> why = WhyNoLockFile(status, guarded)) {
        Refuse(hostPath, *why);
        return;
    }
    // A lock file made now is this user's own; one of another's stays as its owner left it.
    if (guarded && status.st_uid == ::geteuid() && !GiveAttributes(FHandle, LockFileAttributes(*guarded))) {
        Unavailable("cannot set the mode of", hostPath, errno);
        return;
    }
    FId = IdOf(status);
    Lock(hostPath);
}

TFileLock::~TFileLock()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

int TFileLock::Open(const QByteArray& hostPath, const std::optional<TFileAttributes>& guarded)
{
    for (int attempt = 0; attempt < OpenTries; ++attempt) {
        // Looked at before it is opened: opening a device or a FIFO may do something, and what
        // is no lock file is left as it is.
        struct stat looked {};
        if (::lstat(hostPath.constData(), &looked) != 0) {
            if (errno != ENOENT) {
                Unavailable("cannot look at", hostPath, errno);
                return -1;
            }
            // Private until it has its attributes.
            const int made = ::open(hostPath.constData(), OpenFlags | O_CREAT | O_EXCL, 0600);
            if (made >= 0)
                return made;
            if (errno != EEXIST) {
                Unavailable("cannot open", hostPath, errno);
                return -1;
            }
            continue;
        }
        if (const std::optional<std::string> why = WhyNoLockFile(looked, guarded)) {
            Refuse(hostPath, *why);
            return -1;
        }
        const int opened = ::open(hostPath.constData(), OpenFlags);
        if (opened < 0 && errno == ENOENT)
            continue;
        if (opened < 0) {
            Unavailable("cannot open", hostPath, errno);
            return -1;
        }
        struct stat status {};
        if (::fstat(opened, &status) != 0 || IdOf(status) != IdOf(looked)) {
            ::close(opened);
            Refuse(hostPath, "it was replaced while it was opened");
            return -1;
        }
        return opened;
    }
    Unavailable("cannot open", hostPath, "a file came or went under its name at every look");
    return -1;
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

void TFileLock::Refuse(const QByteArray& hostPath, const std::string& reason)
{
    if (FHandle >= 0)
        ::close(std::exchange(FHandle, -1));
    FState = TState::Refused;
    FId = {};
    FWhy = hostPath.toStdString() + " is not used: " + reason;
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
