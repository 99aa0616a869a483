// The seam in front of the system calls of a load and a save, where the fault tests arm faults.
#include "tests/faults/FaultSeam.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Seam {
    std::vector<std::string> Watched; // as named and canonical, without a final slash
    std::vector<SeamFault> Faults;
    std::array<int, 5> Counts{};
    std::vector<std::size_t> WriteSizes;
    std::vector<std::string> Syncs;
    std::vector<SeamCreation> Creations;
};

Seam& State()
{
    static Seam seam;
    return seam;
}

// RTLD_NEXT looks past this program's own definition, so a wrapper does not find itself; the
// unnamed argument only supplies the type.
template <typename Function>
Function* Next(Function*, const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool IsWatched(std::string_view path)
{
    for (const std::string& watched : State().Watched) {
        // The name must end at a slash: with /t/ab watched, /t/ab/c counts and /t/abc does not.
        if (path.starts_with(watched) && (path.size() == watched.size() || path[watched.size()] == '/'))
            return true;
    }
    return false;
}

// The path the system gives a handle's file, or nothing.
std::string PathOf(int handle)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
    char target[PATH_MAX];
    const ssize_t size = readlink(link, target, sizeof target);
    return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string();
}

bool IsWatched(int handle)
{
    // Unwatched, read and write stay as cheap as they are.
    return !State().Watched.empty() && IsWatched(PathOf(handle));
}

// Counts a watched call; true when it is to fail (errno set). Kills the process, or runs what is
// to happen before the call, when so armed.
bool Faulted(SeamCall call)
{
    Seam& seam = State();
    const int count = ++seam.Counts[static_cast<std::size_t>(call)];
    for (const SeamFault& fault : seam.Faults) {
        if (fault.Call != call || fault.Nth != count)
            continue;
        if (fault.Before) {
            // A copy, as what it does may arm more.
            const std::function<void()> before = fault.Before;
            before();
            return false;
        }
        if (fault.Error == 0)
            raise(SIGKILL);
        errno = fault.Error;
        return true;
    }
    return false;
}

} // namespace

void WatchDirectory(const std::string& hostDirectory)
{
    // Armed faults go too, so ArmFault must come after this.
    State() = Seam{{hostDirectory}, {}, {}, {}, {}, {}};
    // Handles resolve to canonical paths, so without this name a directory reached through a link
    // would match in open but not in read, write or fsync.
    if (char* canonical = realpath(hostDirectory.c_str(), nullptr)) {
        State().Watched.emplace_back(canonical);
        std::free(canonical);
    }
}

void ArmFault(SeamFault fault)
{
    State().Faults.push_back(fault);
}

void StopWatching()
{
    State() = Seam{};
}

std::vector<std::size_t> WatchedWriteSizes()
{
    return State().WriteSizes;
}

std::vector<std::string> WatchedSyncs()
{
    return State().Syncs;
}

std::vector<SeamCreation> WatchedCreations()
{
    return State().Creations;
}

extern "C" int open(const char* path, int flags, ...)
{
    static auto* const next = Next(&open, "open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (IsWatched(path)) {
        // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; otherwise opening
        // a directory would pass for a creation.
        if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
            State().Creations.push_back({path, mode});
        if (Faulted(SeamCall::Open))
            return -1;
    }
    return next(path, flags, mode);
}

extern "C" ssize_t read(int handle, void* data, size_t count)
{
    static auto* const next = Next(&read, "read");
    if (IsWatched(handle) && Faulted(SeamCall::Read))
        return -1;
    return next(handle, data, count);
}

extern "C" ssize_t write(int handle, const void* data, size_t count)
{
    static auto* const next = Next(&write, "write");
    if (IsWatched(handle)) {
        // Noted before the call is made, so a failed or short write appears with the size asked
        // for.
        State().WriteSizes.push_back(count);
        if (Faulted(SeamCall::Write))
            return -1;
    }
    return next(handle, data, count);
}

extern "C" int fsync(int handle)
{
    static auto* const next = Next(&fsync, "fsync");
    if (IsWatched(handle)) {
        State().Syncs.push_back(PathOf(handle));
        if (Faulted(SeamCall::Fsync))
            return -1;
    }
    return next(handle);
}

extern "C" int rename(const char* from, const char* to)
{
    static auto* const next = Next(&rename, "rename");
    if ((IsWatched(from) || IsWatched(to)) && Faulted(SeamCall::Rename))
        return -1;
    return next(from, to);
}
