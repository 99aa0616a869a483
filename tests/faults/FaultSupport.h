#pragma once
// What the fault tests share: a look at everything below a directory, and a child process to
// run a load or a save in, so that a process limit, a fault armed in the seam, a kill or a hang
// ends with the child.

#include <functional>
#include <map>
#include <string>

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
