/*
 * Starts a program with its standard output on a pipe and splits what arrives there into lines for
 * a callback. Once the child is spawned, the parent closes its own writing end, since the pipe
 * could otherwise never come to its end. Reading goes on until that end or a timeout, and the
 * child is waited for before its status decides between a return and an exception.
 */
#include "bench/support/ChildProgram.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int TimeoutMilliseconds = 30000;

// The pipe's reading end, closed on every exit.
class ReadEnd {
public:
    explicit ReadEnd(int handle) : FHandle(handle) {}
    ~ReadEnd() { ::close(FHandle); }
    ReadEnd(const ReadEnd&) = delete;
    ReadEnd& operator=(const ReadEnd&) = delete;
    int Handle() const { return FHandle; }

private:
    int FHandle;
};

pid_t Spawn(const ChildProgram& child, int output)
{
    // An inherited variable that the child's own entries set again is left out.
    const auto setAgain = [&child](std::string_view entry) {
        // The name keeps its '=' so that only whole names match: "LANG=" from "LANG=C" does not
        // match an own entry "LANGUAGE=de".
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        return name == "LD_PRELOAD=" ||
            std::any_of(child.Environment.begin(), child.Environment.end(), [name](const std::string& own) {
                   return std::string_view(own).substr(0, name.size()) == name;
               });
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!setAgain(*entry))
            environment.emplace_back(*entry);
    environment.push_back("LD_PRELOAD=" + child.Preload);
    environment.insert(environment.end(), child.Environment.begin(), child.Environment.end());
    // These pointers go into the strings of environment, which must not grow or change until the
    // child is spawned.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> arguments = {child.Program};
    arguments.insert(arguments.end(), child.Arguments.begin(), child.Arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends are close-on-exec, but the copy that dup2 makes is not, so it outlives the
    // start of the new program.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, child.Program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + child.Program);
    return pid;
}

} // namespace

void RunChildProgram(const ChildProgram& child, const std::function<void(const std::string& line)>& onLine)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const ReadEnd output(pipeEnds[0]);
    pid_t pid = 0;
    try {
        pid = Spawn(child, pipeEnds[1]);
    } catch (...) {
        ::close(pipeEnds[1]);
        throw;
    }
    ::close(pipeEnds[1]);

    std::string pending;
    bool timedOut = false;
    pollfd wait{output.Handle(), POLLIN, 0};
    while (true) {
        // The limit starts anew with each wait, so it bounds a silence and not the whole run. A
        // closed pipe also makes poll return 1, and the read then gives 0.
        if (::poll(&wait, 1, TimeoutMilliseconds) != 1) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        char buffer[256];
        const ssize_t got = ::read(output.Handle(), buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
        // A read can end inside a line: after "ab\ncd" the line "ab" is handed over, and "cd"
        // waits for the bytes of the next read.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            onLine(pending.substr(0, end));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Comes before the status check, which a killed child would fail too, with a less telling
    // message.
    if (timedOut)
        throw std::runtime_error(child.Program + " was silent for too long");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(child.Program + " did not exit cleanly");
}
