#pragma once
// Runs a whole program for a benchmark: with a report library loaded into it (LD_PRELOAD), so
// that the program measured is the one that ships, and the lines it writes handed over as they
// come.

#include <functional>
#include <string>
#include <vector>

struct ChildProgram {
    std::string Program;
    std::vector<std::string> Arguments;
    // Loaded into the program.
    std::string Preload;
    // "NAME=value" entries set for the program beside the environment of this one, in place of
    // a variable of the same name there.
    std::vector<std::string> Environment;
};

// Starts the program and hands each line it writes to its standard output (without the line
// feed) to onLine, as it comes, until the program closes its output; then waits for it to end.
// What it writes to standard error is dropped. std::runtime_error when it cannot be started, is
// silent for 30 seconds (it is killed then) or does not exit with status 0.
void RunChildProgram(const ChildProgram& child, const std::function<void(const std::string& line)>& onLine);
