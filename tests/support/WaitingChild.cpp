// A child process that holds what a test needs another process to hold, until the test is done.
#include "tests/support/WaitingChild.h"

#include <csignal>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

WaitingChild::WaitingChild(const std::function<char()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("no pipe");
    FPid = fork();
    if (FPid == 0) {
        close(channel[0]);
        const char answer = work();
        (void)!write(channel[1], &answer, 1);
        while (true)
            pause();
    }
    close(channel[1]);
    if (FPid > 0 && read(channel[0], &FAnswer, 1) != 1)
        FAnswer = 0;
    close(channel[0]);
}

WaitingChild::~WaitingChild()
{
    Kill();
}

void WaitingChild::Kill()
{
    if (FPid <= 0)
        return;
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FPid = -1;
}
