#pragma once
// The platform's string table: the message of each error it raises.

#include <string>
#include <string_view>

inline constexpr std::string_view SListIndexError = "List index out of bounds";
inline constexpr std::string_view SInsertLineError = "Unable to insert a line";
inline constexpr std::string_view SFOpenError = "Cannot open file %s";
inline constexpr std::string_view SFCreateError = "Cannot create file %s";
inline constexpr std::string_view SWriteError = "Stream write error";
inline constexpr std::string_view SLineTooLong = "Line too long";

// A message of the table with its one "%s" replaced by argument.
inline std::string FmtLoadStr(std::string_view message, std::string_view argument)
{
    std::string result(message);
    if (const auto at = result.find("%s"); at != std::string::npos)
        result.replace(at, 2, argument);
    return result;
}
