#include "tests/faults/FaultSeam.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

namespace {

struct Seam {
    std::vector<std::string> Watched; // as named and canonical, without a final slash
    std::optional<SeamFault> Fault;
    std::array<int, 3> Counts{};
    std::vector<std::size_t> WriteSizes;
};

Seam& State()
{
    static Seam seam;
    return seam;
}

template <typename Function>
Function* Next(Function*, const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool IsWatched(std::string_view path)
{
    for (const std::string& watched : State().Watched) {
        if (path.starts_with(watched) && (path.size() == watched.size() || path[watched.size()] == '/'))
            return true;
    }
    return false;
}

bool IsWatched(int handle)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
    char target[PATH_MAX];
    const ssize_t size = readlink(link, target, sizeof target);
    return size > 0 && IsWatched(std::string_view(target, static_cast<std::size_t>(size)));
}

// Counts a watched call; true when it is to fail (errno set). Kills the process when so armed.
bool Faulted(SeamCall call)
{
    Seam& seam = State();
    const int count = ++seam.Counts[static_cast<std::size_t>(call)];
    if (!seam.Fault || seam.Fault->Call != call || seam.Fault->Nth != count)
        return false;
    if (seam.Fault->Error == 0)
        raise(SIGKILL);
    errno = seam.Fault->Error;
    return true;
}

} // namespace

void WatchDirectory(const std::string& hostDirectory)
{
    State() = Seam{{hostDirectory}, std::nullopt, {}, {}};
    if (char* canonical = realpath(hostDirectory.c_str(), nullptr)) {
        State().Watched.emplace_back(canonical);
        std::free(canonical);
    }
}

void ArmFault(SeamFault fault)
{
    State().Fault = fault;
}

void StopWatching()
{
    State() = Seam{};
}

std::vector<std::size_t> WatchedWriteSizes()
{
    return State().WriteSizes;
}

extern "C" ssize_t write(int handle, const void* data, size_t count)
{
    static auto* const next = Next(&write, "write");
    if (IsWatched(handle)) {
        State().WriteSizes.push_back(count);
        if (Faulted(SeamCall::Write))
            return -1;
    }
    return next(handle, data, count);
}

extern "C" int fsync(int handle)
{
    static auto* const next = Next(&fsync, "fsync");
    if (IsWatched(handle) && Faulted(SeamCall::Fsync))
        return -1;
    return next(handle);
}

extern "C" int rename(const char* from, const char* to)
{
    static auto* const next = Next(&rename, "rename");
    if ((IsWatched(from) || IsWatched(to)) && Faulted(SeamCall::Rename))
        return -1;
    return next(from, to);
}
