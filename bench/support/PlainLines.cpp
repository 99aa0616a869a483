#include "bench/support/PlainLines.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t ReadSize = 4096;
constexpr std::size_t MaxLine = 255;

// The first CR or LF in [from, end), or end.
const char* FindLineEnd(const char* from, const char* end)
{
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
    const char* const searchEnd = lf ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(searchEnd - from)));
    return cr ? cr : searchEnd;
}

// Where the data ends in [from, end): at the first Ctrl-Z or zero byte, or end.
const char* FindDataEnd(const char* from, const char* end)
{
    const auto* ctrlZ = static_cast<const char*>(std::memchr(from, 0x1A, static_cast<std::size_t>(end - from)));
    const char* const searchEnd = ctrlZ ? ctrlZ : end;
    const auto* zero = static_cast<const char*>(std::memchr(from, 0, static_cast<std::size_t>(searchEnd - from)));
    return zero ? zero : searchEnd;
}

} // namespace

std::vector<std::string> ReadLinesPlainly(const std::string& path, std::size_t expectedLines)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        throw std::runtime_error("cannot open " + path);
    std::vector<std::string> lines;
    lines.reserve(expectedLines);
    std::string line;         // the start of a line that goes on in the next read
    bool lineStarted = false; // whether there is such a start (bytes after the last line end)
    bool afterCr = false;     // whether the last read ended right after a CR
    std::array<char, ReadSize> buffer;
    bool ended = false;
    while (!ended) {
        const ssize_t got = ::read(file, buffer.data(), buffer.size());
        if (got < 0) {
            ::close(file);
            throw std::runtime_error("cannot read " + path);
        }
        const char* at = buffer.data();
        const char* const readEnd = at + got;
        const char* const end = FindDataEnd(at, readEnd);
        ended = got == 0 || end != readEnd;
        if (afterCr && at < end && *at == '\n')
            ++at;
        afterCr = false;
        while (at < end) {
            const char* const lineEnd = FindLineEnd(at, end);
            const std::size_t length = static_cast<std::size_t>(lineEnd - at);
            if (lineEnd == end) {
                line.append(at, std::min(length, MaxLine - line.size()));
                lineStarted = true;
                break;
            }
            // A line that lies whole in this read goes into the list at once.
            if (!lineStarted) {
                lines.emplace_back(at, std::min(length, MaxLine));
            } else {
                line.append(at, std::min(length, MaxLine - line.size()));
                lines.push_back(std::move(line));
                line.clear();
                lineStarted = false;
            }
            at = lineEnd + 1;
            if (*lineEnd == '\r') {
                if (at == end)
                    afterCr = true;
                else if (*at == '\n')
                    ++at;
            }
        }
    }
    ::close(file);
    if (lineStarted)
        lines.push_back(std::move(line));
    return lines;
}
