#include "bench/support/RawSave.h"

#include <array>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Writes every byte or fails.
bool WriteAll(int file, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(file, bytes, count);
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// The texts with CR LF after each, in chunks cut as the writer cuts them: out goes what is pending
// once 3840 bytes or more are, or before a text that would not fit the 4096 bytes.
bool WriteChunks(int file, const std::vector<std::string>& texts)
{
    std::array<char, 4096> buffer;
    std::size_t pending = 0;
    for (const std::string& text : texts) {
        if (pending >= 3840 || pending + text.size() + 2 > buffer.size()) {
            if (!WriteAll(file, buffer.data(), pending))
                return false;
            pending = 0;
        }
        std::memcpy(buffer.data() + pending, text.data(), text.size());
        pending += text.size();
        buffer[pending++] = '\r';
        buffer[pending++] = '\n';
    }
    return pending == 0 || WriteAll(file, buffer.data(), pending);
}

bool SyncFolder(const std::string& folder)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    return ::close(handle) == 0 && synced;
}

} // namespace

bool DurableWrite(const std::string& folder, const std::string& path, const std::vector<std::string>& texts)
{
    std::string temporary = path + ".XXXXXX";
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = WriteChunks(file, texts) && ::fsync(file) == 0;
    if (::close(file) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(folder);
}
