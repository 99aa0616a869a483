#include "app/ListFile.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/TFileStream.h"
#include "platform/files/TSaveFileStream.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Both directions work in one buffer of this size, so no file operation moves more.
constexpr std::size_t BufferSize = 4096;
// The writer writes out what is pending before adding an item once this much is pending, so
// that the longest item in the code page with its line end still fits; a longer one in UTF-8 is
// written out before when it would not fit.
constexpr std::size_t FlushThreshold = 3840;
static_assert(FlushThreshold - 1 + TStrings::MaxTextLength + 2 <= BufferSize);
// The most bytes an item takes in UTF-8, four for each character.
constexpr std::size_t MaxItemBytes = 4 * TStrings::MaxTextLength;
static_assert(MaxItemBytes + 2 <= BufferSize);

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char CtrlZ = 0x1A;

using Window = std::array<char, BufferSize>;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// The most bytes of a line that the reader keeps until it knows how the file reads: an item's
// characters in UTF-8; one byte more shows that more followed.
constexpr std::size_t KeptLineBytes = MaxItemBytes + 1;

// Where the lines of a full window stop: right after its last line end. A CR in the window's
// last byte counts only when it is the window's one line end (the line and its CR fill the
// window), as the LF of its CR LF may come first in the next window. A line end in the first
// byte does not count, as what follows it fills the rest of the window.
std::size_t CutAfterLastLineEnd(const Window& window)
{
    for (std::size_t at = BufferSize - 1; at > 0; --at) {
        if (window[at] == LF || (window[at] == CR && at < BufferSize - 1))
            return at + 1;
    }
    if (window.back() == CR)
        return BufferSize;
    throw EStreamError(SLineTooLong);
}

// The first of two bytes in [from, end), or end; memchr looks at many bytes at once.
const char* FindEither(const char* from, const char* end, char one, char other)
{
    const auto size = static_cast<std::size_t>(end - from);
    const auto* first = static_cast<const char*>(std::memchr(from, one, size));
    const auto* second =
        static_cast<const char*>(std::memchr(from, other, first ? static_cast<std::size_t>(first - from) : size));
    return second ? second : first ? first : end;
}

// Appends each line of bytes (which end with a line end or at the end of the data), at most
// KeptLineBytes of it; a line too many for a list raises EOutOfResources at once. Sets longLine
// when a line has more bytes than an item holds characters.
void AppendLines(std::vector<std::string>& lines, std::string_view bytes, bool& longLine)
{
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        const char* const lineEnd = FindEither(at, end, LF, CR);
        TStrings::CheckCount(lines.size() + 1);
        const auto length = static_cast<std::size_t>(lineEnd - at);
        longLine = longLine || length > TStrings::MaxTextLength;
        lines.emplace_back(at, std::min(length, KeptLineBytes));
        at = lineEnd;
        if (at < end)
            at += (*at == CR && at + 1 < end && at[1] == LF) ? 2 : 1;
    }
}

// How the data reads so far, piece by piece: whether every piece was ASCII, and whether every
// piece was well-formed UTF-8.
struct TDataSoFar {
    bool Ascii = true;
    bool Utf8 = true;

    void Take(std::string_view piece)
    {
        if (IsAscii(piece))
            return;
        Ascii = false;
        Utf8 = Utf8 && IsUtf8(piece);
    }
};

// Cuts lines read in UTF-8 after as many characters as an item holds, never inside one; says
// whether one was cut. Only a line with more bytes than an item holds characters can be cut.
bool CutUtf8Lines(std::vector<std::string>& lines, bool longLine)
{
    bool cut = false;
    if (longLine) {
        for (std::string& line : lines) {
            const std::size_t kept = Utf8PrefixSize(line, TStrings::MaxTextLength);
            cut = cut || kept < line.size();
            line.resize(kept);
        }
    }
    return cut;
}

// Makes the lines, read byte for byte, items: the byte order mark they were split without goes
// back into the first (data with a mark that does not read as UTF-8 holds more than the mark, so
// there is one), each keeps as many bytes as an item holds characters, and each byte becomes
// its character in UTF-8. Says whether one was cut.
bool KeepBytes(std::vector<std::string>& lines, bool marked, bool longLine, bool ascii)
{
    if (marked) {
        lines.front().insert(0, ByteOrderMark);
        longLine = longLine || lines.front().size() > TStrings::MaxTextLength;
    }
    if (longLine) {
        for (std::string& line : lines)
            line.resize(std::min(line.size(), TStrings::MaxTextLength));
    }
    if (!ascii || marked) {
        for (std::string& line : lines)
            if (!IsAscii(line))
                line = AnsiToUtf8(line);
    }
    return longLine;
}

// Whether every item's characters are in the code page.
bool FitsCodePage(const TStrings& items)
{
    // Most texts are ASCII: the inline test answers for them without a call.
    const int count = items.Count();
    for (int index = 0; index < count; ++index) {
        const std::string& text = items.Strings(index);
        if (!IsAscii(text) && HowUtf8Fits(text) == TUtf8Fit::Other)
            return false;
    }
    return true;
}

// Whether the data ends before the file does, other than at a single final Ctrl-Z: the window's
// data ends at dataEnd, the bytes read from the file so far at windowEnd.
bool LeavesSomethingOut(TFileStream& file, const char* dataEnd, const char* windowEnd)
{
    if (dataEnd == windowEnd)
        return false;
    if (*dataEnd == '\0' || dataEnd + 1 < windowEnd)
        return true;
    char next;
    return file.Read(&next, 1) > 0;
}

} // namespace

std::string ListFolderPath()
{
    const std::string_view path = ListFilePath;
    return std::string(path.substr(0, path.rfind('\\')));
}

TListFileEncoding EncodingToWrite(const TStrings& items, TListFileEncoding encoding)
{
    if (encoding == TListFileEncoding::Windows1252 && !FitsCodePage(items))
        return TListFileEncoding::Utf8;
    return encoding;
}

void WriteListLines(TSaveFileStream& file, const TStrings& items, TListFileEncoding encoding)
{
    Window buffer;
    std::size_t pending = 0;
    if (encoding == TListFileEncoding::Utf8WithMark) {
        std::memcpy(buffer.data(), ByteOrderMark.data(), ByteOrderMark.size());
        pending = ByteOrderMark.size();
    }
    for (int index = 0; index < items.Count(); ++index) {
        const std::string& text = items.Strings(index);
        // In the code page no item takes more than FlushThreshold leaves room for.
        const bool wouldNotFit = encoding != TListFileEncoding::Windows1252 && pending + text.size() + 2 > BufferSize;
        if (pending >= FlushThreshold || wouldNotFit) {
            file.WriteBuffer(buffer.data(), pending);
            pending = 0;
        }
        char* const at = buffer.data() + pending;
        if (encoding == TListFileEncoding::Windows1252 && !IsAscii(text)) {
            pending += Utf8ToAnsi(text, text.size(), at).Written;
        } else {
            std::memcpy(at, text.data(), text.size());
            pending += text.size();
        }
        buffer[pending++] = CR;
        buffer[pending++] = LF;
    }
    if (pending > 0)
        file.WriteBuffer(buffer.data(), pending);
}

int WriteListFile(const TStrings& items, const std::string& path, TListFileEncoding encoding)
{
    TSaveFileStream file(path);
    WriteListLines(file, items, EncodingToWrite(items, encoding));
    return file.Commit();
}

TListFileRead ReadListFile(TStrings& items, const std::string& path)
{
    TFileStream file(path);
    TListFileRead read{.File = file.Identity()};
    // The items change only once the whole file has been read, and then take the lines over.
    std::vector<std::string> lines;
    Window window;
    std::size_t carried = 0;
    // The window before was one line ended by a CR in its last byte: an LF first in this window
    // would make that line end CR LF, which does not fit.
    bool crFilledTheWindow = false;
    bool longLine = false;
    // How the data reads. Each piece taken from a window ends at a line end or at the end of the
    // data, so no UTF-8 sequence spans two, and one that a window's edge cuts is read whole from
    // the next; the data that ends at a Ctrl-Z or a zero byte is what counts, as what follows is
    // in no item either way. A byte order mark at the start makes the file UTF-8 by itself when
    // the rest is, and the lines are split without it.
    TDataSoFar data;
    bool marked = false;
    bool first = true;
    while (true) {
        const std::size_t size = carried + file.Read(window.data() + carried, BufferSize - carried);
        if (crFilledTheWindow && size > 0 && window[0] == LF)
            throw EStreamError(SLineTooLong);
        // The bytes carried over were looked at in the window before.
        const char* const dataEnd = FindEither(window.data() + carried, window.data() + size, CtrlZ, '\0');
        const bool last = dataEnd != window.data() + size || size < BufferSize;
        const std::size_t taken =
            last ? static_cast<std::size_t>(dataEnd - window.data()) : CutAfterLastLineEnd(window);
        std::string_view piece(window.data(), taken);
        if (first && piece.starts_with(ByteOrderMark)) {
            marked = true;
            piece.remove_prefix(ByteOrderMark.size());
        }
        first = false;
        AppendLines(lines, piece, longLine);
        data.Take(piece);
        if (last) {
            read.LeftSomethingOut = LeavesSomethingOut(file, dataEnd, window.data() + size);
            break;
        }
        crFilledTheWindow = taken == BufferSize && window.back() == CR;
        carried = size - taken;
        std::memmove(window.data(), window.data() + taken, carried);
    }
    const bool utf8 = data.Utf8 && (marked || !data.Ascii);
    read.Encoding = !utf8 ? TListFileEncoding::Windows1252
        : marked          ? TListFileEncoding::Utf8WithMark
                          : TListFileEncoding::Utf8;
    const bool cut = utf8 ? CutUtf8Lines(lines, longLine) : KeepBytes(lines, marked, longLine, data.Ascii);
    read.LeftSomethingOut = read.LeftSomethingOut || cut;
    items.AssignTexts(std::move(lines));
    return read;
}
