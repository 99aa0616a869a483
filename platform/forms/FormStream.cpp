/*
 * Writes and reads the binary form stream, the two classes mirroring each other. The writer only
 * appends and does not check nesting: its caller must call BeginObject, WriteProperty for each
 * property, EndProperties, then write the child objects, then EndObject. In the reader every
 * access goes through ReadBytes, the one place that checks bounds and advances FPosition.
 */
#include "platform/forms/FormStream.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"

#include <algorithm>

namespace {

[[noreturn]] void InvalidStream()
{
    throw EReadError(SInvalidStream);
}

// Joins several lambdas into one callable, so that std::visit picks the one matching the type the
// variant holds.
template <class... Code>
struct Overloaded : Code... {
    using Code::operator()...;
};
template <class... Code>
Overloaded(Code...) -> Overloaded<Code...>;

} // namespace

TFormStreamWriter::TFormStreamWriter() : FBytes(FormSignature.begin(), FormSignature.end()) {}

void TFormStreamWriter::BeginObject(std::string_view className, std::string_view objectName)
{
    WriteName(className);
    WriteName(objectName);
}

void TFormStreamWriter::WriteProperty(std::string_view name, const TFormValue& value)
{
    WriteName(name);
    const auto tag = [this](TValueType type) { FBytes.push_back(static_cast<std::uint8_t>(type)); };
    std::visit(Overloaded{
                   [&](std::int32_t integer) {
                       tag(TValueType::Integer);
                       WriteUInt32(static_cast<std::uint32_t>(integer));
                   },
                   [&](const std::string& text) {
                       tag(TValueType::String);
                       WriteUInt32(static_cast<std::uint32_t>(text.size()));
                       FBytes.insert(FBytes.end(), text.begin(), text.end());
                   },
                   [&](const TIdentValue& ident) {
                       tag(TValueType::Ident);
                       WriteName(ident.Name);
                   },
                   [&](const TExtendedBytes& real) {
                       tag(TValueType::Extended);
                       FBytes.insert(FBytes.end(), real.begin(), real.end());
                   },
                   [&](const TSetValue& set) {
                       tag(TValueType::Set);
                       for (const std::string& member : set.Members)
                           WriteName(member);
                       // Ends the member list; an empty set is the tag and this byte alone.
                       FBytes.push_back(0);
                   },
               },
               value);
}

void TFormStreamWriter::EndProperties()
{
    FBytes.push_back(0);
}

void TFormStreamWriter::EndObject()
{
    // Needed even without children: an object with neither properties nor children ends in 00 00.
    FBytes.push_back(0);
}

void TFormStreamWriter::WriteName(std::string_view name)
{
    // An empty name would be a lone zero byte, which reads back as the end of a list, and a longer
    // one would not fit the length byte. "Left" is stored as 04 4C 65 66 74.
    if (name.empty() || name.size() > 255)
        throw EWriteError("Name of " + std::to_string(name.size()) + " bytes in a form stream");
    FBytes.push_back(static_cast<std::uint8_t>(name.size()));
    FBytes.insert(FBytes.end(), name.begin(), name.end());
}

void TFormStreamWriter::WriteUInt32(std::uint32_t word)
{
    // Low byte first: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        FBytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

TFormStreamReader::TFormStreamReader(std::span<const std::uint8_t> bytes) : FBytes(bytes)
{
    // Consumes the signature, leaving the position at the root's class name; a stream shorter than
    // that already fails in ReadBytes.
    const auto signature = ReadBytes(FormSignature.size());
    if (!std::equal(signature.begin(), signature.end(), FormSignature.begin()))
        InvalidStream();
}

std::string TFormStreamReader::ReadName()
{
    const auto name = ReadBytes(ReadByte());
    return std::string(name.begin(), name.end());
}

TFormValue TFormStreamReader::ReadValue()
{
    switch (static_cast<TValueType>(ReadByte())) {
    case TValueType::Integer:
        return static_cast<std::int32_t>(ReadUInt32());
    case TValueType::String: {
        // ReadBytes checks the length before the text is copied, so an oversized one raises an
        // error instead of allocating.
        const auto text = ReadBytes(ReadUInt32());
        return std::string(text.begin(), text.end());
    }
    case TValueType::Ident: {
        std::string name = ReadName();
        // An empty name ends a list elsewhere, but no list is being read here, so it is an error.
        if (name.empty())
            InvalidStream();
        return TIdentValue{std::move(name)};
    }
    case TValueType::Extended: {
        TExtendedBytes real;
        const auto bytes = ReadBytes(real.size());
        std::copy(bytes.begin(), bytes.end(), real.begin());
        return real;
    }
    case TValueType::Set: {
        TSetValue set;
        for (std::string member = ReadName(); !member.empty(); member = ReadName())
            set.Members.push_back(std::move(member));
        return set;
    }
    }
    // Reached when the tag byte is none of the known types.
    InvalidStream();
}

void TFormStreamReader::CheckEnd() const
{
    if (FPosition != FBytes.size())
        InvalidStream();
}

std::uint8_t TFormStreamReader::ReadByte()
{
    return ReadBytes(1)[0];
}

std::span<const std::uint8_t> TFormStreamReader::ReadBytes(std::size_t count)
{
    // Compares with what is left rather than adding to FPosition, which could overflow. At
    // position 98 of 100, a count of 3 exceeds the remaining 2 and raises.
    if (count > FBytes.size() - FPosition)
        InvalidStream();
    // A view into the caller's bytes, not a copy.
    const auto bytes = FBytes.subspan(FPosition, count);
    FPosition += count;
    return bytes;
}

std::uint32_t TFormStreamReader::ReadUInt32()
{
    const auto bytes = ReadBytes(4);
    std::uint32_t word = 0;
    // Starts at the highest byte, so 04 03 02 01 gives back 0x01020304.
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | bytes[static_cast<std::size_t>(i)];
    return word;
}
