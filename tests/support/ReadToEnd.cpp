// What a child process wrote into a pipe, read to its end.
#include "tests/support/ReadToEnd.h"

#include <cerrno>

#include <unistd.h>

std::string ReadToEnd(int descriptor)
{
    std::string read;
    char buffer[512];
    for (ssize_t size; (size = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
        if (size > 0)
            read.append(buffer, static_cast<std::size_t>(size));
        else if (errno != EINTR)
            break;
    }
    ::close(descriptor);
    return read;
}
