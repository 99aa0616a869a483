/*
 * Ignores SIGXFSZ, which leaves the failing write to report the error.
 */
#include "platform/files/FileSizeLimit.h"

#include <csignal>

void MakeFileSizeLimitAnError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
