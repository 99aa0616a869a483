#pragma once
// A seam in front of the system calls a load and a save make. This test program defines open,
// read, write, fsync and rename itself, so every library it loads (Qt's included) calls these
// first; each passes the call on to the system (through the sanitizer's own interceptors)
// unless a fault is armed. Only calls on the watched directory count, so the test's own input
// and output never do.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class SeamCall { Open, Read, Write, Fsync, Rename };

struct SeamFault {
    SeamCall Call;
    int Nth;       // the how-manieth such call fails, from 1
    int Error = 0; // the errno it fails with; 0 kills the process instead (SIGKILL)
    // When given, the call neither fails nor kills: it runs this first (as another program would
    // act at that moment) and then goes on.
    std::function<void()> Before = nullptr;
};

// Counts and records the calls on files and directories below hostDirectory from now on,
// forgetting what was counted before.
void WatchDirectory(const std::string& hostDirectory);
// Counts nothing and fails nothing from now on.
void StopWatching();
// Adds a fault to those armed since the directory was watched.
void ArmFault(SeamFault fault);

// The sizes of the writes on watched files, in order.
std::vector<std::size_t> WatchedWriteSizes();
// The files and directories synced, in order, each as the system names its handle.
std::vector<std::string> WatchedSyncs();
// The permission bits that opens creating a watched file (O_CREAT or O_TMPFILE) asked for, in
// order, each with the path opened.
struct SeamCreation {
    std::string Path;
    unsigned Mode;
};
std::vector<SeamCreation> WatchedCreations();
