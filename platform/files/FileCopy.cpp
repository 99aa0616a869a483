#include "platform/files/FileCopy.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/TFileStream.h"
#include "platform/files/TSaveFileStream.h"

#include <array>

namespace {

// The copy moves the bytes in pieces of this size.
constexpr std::size_t BufferSize = 4096;

} // namespace

TFileIdentity CopyFile(const std::string& from, const std::string& to, const TPlaceCopy& place)
{
    // Whatever step fails, the copy is what was not made.
    try {
        TFileStream source(from);
        TSaveFileStream copy(to, TSaveLinks::Replace, source.Attributes());
        std::array<char, BufferSize> buffer;
        while (const std::size_t count = source.Read(buffer.data(), buffer.size()))
            copy.WriteBuffer(buffer.data(), count);
        if (place) {
            copy.Stage();
            place(copy.TemporaryName());
        } else {
            copy.Commit();
        }
        return source.Identity();
    } catch (const EStreamError&) {
        throw EFCreateError(FmtLoadStr(SFCreateError, to));
    }
}
