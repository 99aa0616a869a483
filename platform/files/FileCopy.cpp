#include "platform/files/FileCopy.h"

#include "platform/errors/Exceptions.h"
#include "platform/files/FileFault.h"
#include "platform/files/TFileStream.h"
#include "platform/files/TSaveFileStream.h"

#include <array>

#include <unistd.h>

namespace {

// The copy moves the bytes in pieces of this size.
constexpr std::size_t BufferSize = 4096;

} // namespace

TFileIdentity CopyFile(const std::string& from, const std::string& to, const TPlaceCopy& place)
{
    // Whatever step fails, the copy is what was not made.
    try {
        TFileStream source(from);
        // A file reached through a link may be kept in a folder that others cannot search: its
        // copy is for this user's eyes alone.
        const TFileAttributes attributes = source.ThroughLink()
            ? TFileAttributes{.Mode = 0600, .Owner = ::geteuid(), .Group = ::getegid()}
            : source.Identity().Attributes;
        TSaveFileStream copy(to, TSaveLinks::Replace, attributes);
        std::array<char, BufferSize> buffer;
        while (const std::size_t count = source.Read(buffer.data(), buffer.size()))
            copy.WriteBuffer(buffer.data(), count);
        if (place) {
            copy.Stage();
            place(copy.TemporaryName());
        } else if (const int error = copy.Commit(); error != 0) {
            throw FileCreateError(to, FaultAt(to, error));
        }
        return source.Identity();
    } catch (const EStreamError& error) {
        throw FileCreateError(to, error.Fault());
    }
}
