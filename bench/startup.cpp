// startup: from process start to the main window's first paint, for the phone list program
// against a minimal Qt Widgets program that shows an empty window of the same size. Both are
// whole processes, started the same way in the same run (offscreen, as bench/run sets), timed
// by the wall clock from just before the process is spawned until it reports its first paint.
// The phone list starts with a list file of an ordinary size, which it loads at start-up.

#include "bench/support/BenchRatio.h"
#include "bench/support/PhoneTexts.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t ListEntries = 500;
constexpr int TimeoutMilliseconds = 30000;

// Spawns the program with the first-paint report loaded into it (FirstPaintReport.cpp) and returns
// the seconds until it writes its "painted" line;
// the program then quits on its own and is waited for. What it says on standard error is dropped.
double SecondsToFirstPaint(const char* program)
{
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* const argv[] = {const_cast<char*>(program), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        throw std::runtime_error(std::string("cannot start ") + program);
    }

    std::string seen;
    bool painted = false;
    pollfd wait{output[0], POLLIN, 0};
    while (!painted && poll(&wait, 1, TimeoutMilliseconds) == 1) {
        char buffer[256];
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(got));
        painted = seen.find("painted\n") != std::string::npos;
    }
    const auto end = std::chrono::steady_clock::now();
    if (!painted)
        kill(pid, SIGKILL);
    close(output[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!painted)
        throw std::runtime_error(std::string(program) + " did not report its first paint");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(program) + " did not exit cleanly");
    return std::chrono::duration<double>(end - start).count();
}

void RunStartups(benchmark::State& state, const char* program)
{
    setenv("LD_PRELOAD", FIRST_PAINT_REPORT_LIBRARY, 1);
    for (auto _ : state) {
        try {
            state.SetIterationTime(SecondsToFirstPaint(program));
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    unsetenv("LD_PRELOAD");
}

void BM_StartupPhoneList(benchmark::State& state)
{
    // Drive C: with the list file of an earlier session.
    QTemporaryDir drive;
    const std::string tolmar = drive.path().toStdString() + "/tolmar";
    std::filesystem::create_directory(tolmar);
    std::ofstream list(tolmar + "/ruvo.dat", std::ios::binary);
    for (const std::string& text : PhoneListTexts(ListEntries))
        list << text << "\r\n";
    list.close();
    setenv("PHONELIST_DRIVE_C", drive.path().toLocal8Bit().constData(), 1);
    RunStartups(state, PHONELIST_PROGRAM);
    unsetenv("PHONELIST_DRIVE_C");
}

void BM_StartupReference(benchmark::State& state)
{
    RunStartups(state, STARTUP_REFERENCE_PROGRAM);
}

} // namespace

BENCHMARK(BM_StartupReference)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupPhoneList)->UseManualTime()->Unit(benchmark::kMillisecond);

static const bool goals = [] {
    AddRatioGoal(
        "startup",
        [](const BenchResults& results) {
            return results.RealTime("BM_StartupPhoneList/manual_time") /
                results.RealTime("BM_StartupReference/manual_time");
        },
        1.3);
    return true;
}();
