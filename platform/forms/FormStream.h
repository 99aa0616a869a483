#pragma once
// The binary form stream: a stored form description as the build embeds it and the form
// reader reads it. Text in it is in the ANSI code page; numbers are little-endian.
//
//     stream    = "TPF0" object                         (nothing may follow the root object)
//     object    = name:class name:object-name property* 00 object* 00
//     property  = name:property-name value
//     name      = length byte (1..255), then that many bytes
//     value     = 01 int32                              Integer
//               | 02 uint32 n, then n bytes             String
//               | 03 name                               Identifier (also False / True)
//               | 04 10 bytes                           Real, 80-bit extended, low byte first
//               | 05 name* 00                           Set: the identifiers of its members
//
// A zero length byte where a name may start ends a list: of properties, of child objects, of
// the members of a set. The root object is the form itself, its class the form's class; every
// object inside it is a control owned by the form and placed on the object around it. A
// property name may have parts joined by "." (Font.Height): a property of a property.

#include "platform/forms/Extended.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

inline constexpr std::string_view FormSignature = "TPF0";

enum class TValueType : std::uint8_t {
    Integer = 0x01,
    String = 0x02,
    Ident = 0x03,
    Extended = 0x04,
    Set = 0x05,
};

// An identifier value: an enumeration's value (bsDialog), a boolean (True) or a handler's
// name (Button1Click).
struct TIdentValue {
    std::string Name;
    bool operator==(const TIdentValue&) const = default;
};

// A set value: the identifiers of its members, in the order they were written.
struct TSetValue {
    std::vector<std::string> Members;
    bool operator==(const TSetValue&) const = default;
};

// A property's value as it is stored.
using TFormValue = std::variant<std::int32_t, std::string, TIdentValue, TExtendedBytes, TSetValue>;

// Appends the parts of a form stream to a byte buffer, in the order the layout above gives.
// A name that is empty or longer than 255 bytes raises EWriteError.
class TFormStreamWriter {
public:
    TFormStreamWriter();

    void BeginObject(std::string_view className, std::string_view objectName);
    void WriteProperty(std::string_view name, const TFormValue& value);
    // Ends the property list of the current object; its child objects follow.
    void EndProperties();
    // Ends the child objects of the current object, and so the object.
    void EndObject();

    const std::vector<std::uint8_t>& Bytes() const { return FBytes; }

private:
    void WriteName(std::string_view name);
    void WriteUInt32(std::uint32_t word);

    std::vector<std::uint8_t> FBytes;
};

// Reads the parts of a form stream in order. Damaged or truncated streams raise EReadError
// "Invalid stream format".
class TFormStreamReader {
public:
    // Checks the signature; the bytes must outlive the reader.
    explicit TFormStreamReader(std::span<const std::uint8_t> bytes);

    // The next name, or an empty one where a list ends.
    std::string ReadName();
    TFormValue ReadValue();
    // Raises EReadError unless every byte has been read.
    void CheckEnd() const;

private:
    std::uint8_t ReadByte();
    std::span<const std::uint8_t> ReadBytes(std::size_t count);
    std::uint32_t ReadUInt32();

    std::span<const std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};
