#include "app/ListFile.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/TFileStream.h"
#include "platform/files/TSaveFileStream.h"
#include "platform/text/CodePage.h"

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
// that the longest item with its line end still fits.
constexpr std::size_t FlushThreshold = 3840;
static_assert(FlushThreshold - 1 + TStrings::MaxTextLength + 2 <= BufferSize);

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char CtrlZ = 0x1A;

using Window = std::array<char, BufferSize>;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// The most bytes of a line that the reader keeps until it knows how the file reads: in UTF-8 an
// item's characters take up to three bytes each (none of the code page's takes more); one byte
// more shows that more followed.
constexpr std::size_t KeptLineBytes = 3 * TStrings::MaxTextLength + 1;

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
// when a line has more bytes than an item holds.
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

// What the data read as UTF-8 so far and a further piece of it read as together: a piece that
// does not fit spoils the whole.
TUtf8Fit FitTogether(TUtf8Fit before, std::string_view piece)
{
    if (before == TUtf8Fit::Other)
        return before;
    const TUtf8Fit fit = HowUtf8Fits(piece);
    return fit == TUtf8Fit::Ascii ? before : fit;
}

// Turns lines read in UTF-8 into their characters in the code page, each cut after as many
// characters as an item holds; says whether one was cut.
bool ConvertFromUtf8(std::vector<std::string>& lines)
{
    bool cut = false;
    for (std::string& line : lines) {
        const TUtf8Converted converted = Utf8ToAnsi(line, TStrings::MaxTextLength, line.data());
        cut = cut || converted.Read < line.size();
        line.resize(converted.Written);
    }
    return cut;
}

// Makes the lines, read byte for byte, items: the byte order mark they were split without goes
// back into the first (data with a mark that does not read as UTF-8 holds more than the mark, so
// there is one), and each keeps as many bytes as an item holds. Says whether one was cut.
bool KeepBytes(std::vector<std::string>& lines, bool marked, bool longLine)
{
    if (marked) {
        lines.front().insert(0, ByteOrderMark);
        longLine = longLine || lines.front().size() > TStrings::MaxTextLength;
    }
    if (longLine) {
        for (std::string& line : lines)
            line.resize(std::min(line.size(), TStrings::MaxTextLength));
    }
    return longLine;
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

// The list file's path with another extension in place of its own.
std::string WithExtension(std::string_view extension)
{
    const std::string_view path = ListFilePath;
    return std::string(path.substr(0, path.rfind('.') + 1)) + std::string(extension);
}

} // namespace

std::string ListFolderPath()
{
    const std::string_view path = ListFilePath;
    return std::string(path.substr(0, path.rfind('\\')));
}

std::string ListBackupPath()
{
    return WithExtension("bak");
}

std::string ListOlderBackupPath(int n)
{
    return WithExtension(std::string{'b', char('0' + n / 10), char('0' + n % 10)});
}

std::vector<std::string> ListBackupChain()
{
    std::vector<std::string> chain{ListBackupPath()};
    for (int n = 1; n <= ListOlderBackups; ++n)
        chain.push_back(ListOlderBackupPath(n));
    return chain;
}

void RemoveInterruptedBackups()
{
    for (const std::string& backup : ListBackupChain())
        RemoveInterruptedSaves(backup, TSaveLinks::Replace);
}

bool ListFileCanKeep(char32_t character)
{
    return std::none_of(std::begin(ListFileCannotKeep), std::end(ListFileCannotKeep),
                        [character](const TUnkeptCharacter& unkept) { return unkept.Character == character; });
}

TListFileWritten WriteListFile(const TStrings& items, const std::string& path, const std::function<void()>& lastLook,
                               const std::optional<TFileAttributes>& attributes)
{
    TSaveFileStream file(path, TSaveLinks::Follow, attributes);
    Window buffer;
    std::size_t pending = 0;
    for (int index = 0; index < items.Count(); ++index) {
        if (pending >= FlushThreshold) {
            file.WriteBuffer(buffer.data(), pending);
            pending = 0;
        }
        const std::string& text = items.Strings(index);
        std::memcpy(buffer.data() + pending, text.data(), text.size());
        pending += text.size();
        buffer[pending++] = CR;
        buffer[pending++] = LF;
    }
    if (pending > 0)
        file.WriteBuffer(buffer.data(), pending);
    file.Stage();
    if (lastLook)
        lastLook();
    const int folderSyncError = file.Commit();
    return {.File = file.Written(), .FolderSyncError = folderSyncError};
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
    // How the data reads as UTF-8. Each piece taken from a window ends at a line end or at the
    // end of the data, so no UTF-8 sequence spans two; the data that ends at a Ctrl-Z or a zero
    // byte is what counts, as what follows is in no item either way. A byte order mark at the
    // start reads as UTF-8 by itself, and the lines are split without it.
    TUtf8Fit fit = TUtf8Fit::Ascii;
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
            fit = TUtf8Fit::CodePage;
            piece.remove_prefix(ByteOrderMark.size());
        }
        first = false;
        AppendLines(lines, piece, longLine);
        fit = FitTogether(fit, piece);
        if (last) {
            read.LeftSomethingOut = LeavesSomethingOut(file, dataEnd, window.data() + size);
            break;
        }
        crFilledTheWindow = taken == BufferSize && window.back() == CR;
        carried = size - taken;
        std::memmove(window.data(), window.data() + taken, carried);
    }
    read.ReadAsUtf8 = fit == TUtf8Fit::CodePage;
    const bool cut = read.ReadAsUtf8 ? ConvertFromUtf8(lines) : KeepBytes(lines, marked, longLine);
    read.LeftSomethingOut = read.LeftSomethingOut || cut;
    items.AssignTexts(std::move(lines));
    return read;
}
