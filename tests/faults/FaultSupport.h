#pragma once
// What the fault tests share: a look at everything below a directory, a child process to run a
// load or a save in, so that a process limit, a fault armed in the seam, a kill or a hang ends
// with the child, a small disk, and users other than the one the test runs as.

#include "tests/support/OtherUser.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// Every entry below a host directory, by its path relative to the directory: a file maps to its
// bytes, a directory to "<dir>", a symbolic link to "<link to TARGET>", anything else to its
// kind and device number. FIFOs and devices are never opened.
using Tree = std::map<std::string, std::string>;
Tree Snapshot(const std::string& hostDirectory);

// What work ended with: what it returned, or the mangled class name and the message of the
// platform error it raised ("11EWriteError: Stream write error").
std::string Outcome(const std::function<std::string()>& work);

struct ChildEnd {
    std::string Report; // what work returned; empty when the child was killed
    int Signal = 0;     // the signal that ended the child, or 0
};

// Runs work in a child process, with the seam watching the directory, and returns what it
// returned. A child that takes longer than the seconds is ended by SIGALRM.
ChildEnd RunInChild(const std::string& watched, const std::function<std::string()>& work, unsigned seconds = 30);

// A small tmpfs over a directory, in a mount namespace of this test process's own, so that no
// mount outlives the process whatever happens. Mounting needs root.
class SmallDisk {
public:
    // size as tmpfs takes it: "64k".
    explicit SmallDisk(const std::string& hostDirectory, const std::string& size = "64k");
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Why there is no disk, or empty.
    const std::string& Error() const { return FError; }

    std::size_t FreeBytes() const;
    // Fills the disk up to what is left free, with a file named filler at its top.
    void LeaveFree(std::size_t bytes) const;
    bool MakeReadOnly() const;

private:
    std::string FDirectory;
    std::string FSize;
    std::string FError;
};

// The list is another user's (4321, group 4322); the saver is root or, with its ids changed in
// the child, OtherUser in the groups given (BecomeOtherUser).
inline constexpr uid_t ListOwner = 4321;
inline constexpr gid_t ListGroup = 4322;
