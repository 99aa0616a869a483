#include "app/ListFile.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/TFileStream.h"
#include "platform/files/TSaveFileStream.h"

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

// Appends each line of bytes (which end with a line end or at the end of the data); a line too
// many for a list raises EOutOfResources at once. Sets cut when a line is longer than an item.
void AppendLines(std::vector<std::string>& lines, std::string_view bytes, bool& cut)
{
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        const char* const lineEnd = FindEither(at, end, LF, CR);
        TStrings::CheckCount(lines.size() + 1);
        const auto length = static_cast<std::size_t>(lineEnd - at);
        cut = cut || length > TStrings::MaxTextLength;
        lines.emplace_back(at, std::min(length, TStrings::MaxTextLength));
        at = lineEnd;
        if (at < end)
            at += (*at == CR && at + 1 < end && at[1] == LF) ? 2 : 1;
    }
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

std::string ListOlderBackupPath(int n)
{
    return std::string(ListFolderPath) + "\\ruvo.b" + char('0' + n / 10) + char('0' + n % 10);
}

bool ListFileCanKeep(char32_t character)
{
    return std::none_of(std::begin(ListFileCannotKeep), std::end(ListFileCannotKeep),
                        [character](const TUnkeptCharacter& unkept) { return unkept.Character == character; });
}

TFileIdentity WriteListFile(const TStrings& items, const std::string& path, const std::function<void()>& lastLook,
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
    file.Commit();
    return file.Written();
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
    while (true) {
        const std::size_t size = carried + file.Read(window.data() + carried, BufferSize - carried);
        if (crFilledTheWindow && size > 0 && window[0] == LF)
            throw EStreamError(SLineTooLong);
        // The bytes carried over were looked at in the window before.
        const char* const dataEnd = FindEither(window.data() + carried, window.data() + size, CtrlZ, '\0');
        const bool last = dataEnd != window.data() + size || size < BufferSize;
        const std::size_t taken =
            last ? static_cast<std::size_t>(dataEnd - window.data()) : CutAfterLastLineEnd(window);
        AppendLines(lines, std::string_view(window.data(), taken), read.LeftSomethingOut);
        if (last) {
            read.LeftSomethingOut = read.LeftSomethingOut || LeavesSomethingOut(file, dataEnd, window.data() + size);
            break;
        }
        crFilledTheWindow = taken == BufferSize && window.back() == CR;
        carried = size - taken;
        std::memmove(window.data(), window.data() + taken, carried);
    }
    items.AssignTexts(std::move(lines));
    return read;
}
