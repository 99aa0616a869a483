#pragma once
// UTF-8, in which every text of the platform is kept: item texts, the entry field's text,
// captions and names. Text is converted only where it meets Qt, and a text's length is counted
// in characters (Unicode code points), never in bytes. Every text given to these functions is
// well-formed UTF-8, as the platform makes every text it holds.

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

// How many bytes the first count characters of a text take: all of it when it has no more.
// Looks at no byte when the text has no more bytes than count.
std::size_t Utf8PrefixSize(std::string_view text, std::size_t count);

// How many characters a text holds.
std::size_t Utf8Length(std::string_view text);

// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate, nothing beyond
// U+10FFFF and no sequence cut short.
bool IsUtf8(std::string_view bytes);

inline QString Utf8ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text that holds no unpaired surrogate, in UTF-8.
inline std::string QStringToUtf8(const QString& text)
{
    return text.toStdString();
}
