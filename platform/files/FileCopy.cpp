#include "platform/files/FileCopy.h"

#include "platform/errors/Exceptions.h"
#include "platform/files/FileFault.h"
#include "platform/files/TFileStream.h"

#include <array>

#include <unistd.h>

namespace {

// The copy moves the bytes in pieces of this size.
constexpr std::size_t BufferSize = 4096;

} // namespace

TFileCopy::TFileCopy(const std::string& from, const std::string& to) : FTo(to)
{
    // Whatever step fails, the copy is what was not made.
    try {
        TFileStream source(from);
        // A file reached through a link may be kept in a folder that others cannot search: its
        // copy is for this user's eyes alone.
        const TFileAttributes attributes = source.ThroughLink()
            ? TFileAttributes{.Mode = 0600, .Owner = ::geteuid(), .Group = ::getegid()}
            : source.Identity().Attributes;
        FCopy = std::make_unique<TSaveFileStream>(to, TSaveLinks::Replace, attributes);
        std::array<char, BufferSize> buffer;
        while (const std::size_t count = source.Read(buffer.data(), buffer.size()))
            FCopy->WriteBuffer(buffer.data(), count);
        FCopy->Stage();
        FSource = source.Identity();
    } catch (const EStreamError& error) {
        throw FileCreateError(to, error.Fault());
    }
}

void TFileCopy::Commit()
{
    int error = 0;
    try {
        error = FCopy->Commit();
    } catch (const EStreamError& failed) {
        throw FileCreateError(FTo, failed.Fault());
    }
    if (error != 0)
        throw FileCreateError(FTo, FaultAt(FTo, error));
}

TFileIdentity CopyFile(const std::string& from, const std::string& to)
{
    TFileCopy copy(from, to);
    copy.Commit();
    return copy.Source();
}
