#pragma once
// A child process that takes something a test needs another process to hold (a lock, an open
// file), says how that went, and holds it until the test is done with it: the child is killed
// when the object goes.

#include <functional>

#include <sys/types.h>

class WaitingChild {
public:
    // Forks; the child runs work, reports its answer and waits to be killed.
    explicit WaitingChild(const std::function<char()>& work);
    // Kills the child and waits for it, unless Kill did.
    ~WaitingChild();
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;

    pid_t Pid() const { return FPid; }
    // What work returned in the child; 0 when the child ended before it could say.
    char Answer() const { return FAnswer; }
    // Kills the child and waits until it has gone, and with it all it held.
    void Kill();

private:
    pid_t FPid = -1;
    char FAnswer = 0;
};
