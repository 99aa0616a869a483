#pragma once
// The platform's string table: the message of each error it raises.

#include <string>
#include <string_view>

inline constexpr std::string_view SListIndexError = "List index out of bounds";
inline constexpr std::string_view SInsertLineError = "Unable to insert a line";
inline constexpr std::string_view SFOpenError = "Cannot open file %s";
inline constexpr std::string_view SFCreateError = "Cannot create file %s";
inline constexpr std::string_view SReadError = "Stream read error";
inline constexpr std::string_view SWriteError = "Stream write error";
inline constexpr std::string_view SLineTooLong = "Line too long";

// Reading a stored form description: each names what the reader could not make sense of.
inline constexpr std::string_view SInvalidStream = "Invalid stream format";
inline constexpr std::string_view SResNotFound = "Resource %s not found";
inline constexpr std::string_view SClassNotFound = "Class %s not found";
inline constexpr std::string_view SUnknownProperty = "Property %s does not exist";
inline constexpr std::string_view SInvalidPropertyValue = "Invalid property value";
inline constexpr std::string_view SHandlerNotFound = "Handler %s not found";
inline constexpr std::string_view SHandlerMismatch = "Handler %s does not fit this event";
inline constexpr std::string_view SWrongFormClass = "Form description is for class %s";
// Prefixed to an error raised while a property is read: the object's and the property's name.
inline constexpr std::string_view SErrorReading = "Error reading %s: ";
inline constexpr std::string_view SComponentNotFound = "Control %s not found";
// Followed by the control's class, ", not a " and the class asked for.
inline constexpr std::string_view SComponentWrongClass = "Control %s is a ";
inline constexpr std::string_view SNotCreatable = "Class %s cannot be placed on a form";
inline constexpr std::string_view SDuplicateName = "A control named %s already exists";

// A message of the table with its one "%s" replaced by argument.
inline std::string FmtLoadStr(std::string_view message, std::string_view argument)
{
    const auto at = message.find("%s");
    if (at == std::string_view::npos)
        return std::string(message);
    // Put together rather than replaced in place, which GCC 12 at -O3 takes for an overlapping
    // copy and warns of.
    std::string result(message.substr(0, at));
    result.append(argument).append(message.substr(at + 2));
    return result;
}
