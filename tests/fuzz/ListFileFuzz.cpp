// Any bytes as the list file: the reader gives a clear error or a list, never a crash, and never
// changes the file; a list it gives holds only texts the file can keep, is the list those bytes
// stand for, says whether some of the bytes are in no text and whether it read them as UTF-8, and
// saves to a file that reads back with nothing left out, as the same list unless the saved bytes
// themselves read as UTF-8.

#include "app/ListFile.h"
#include "platform/errors/Exceptions.h"
#include "platform/lists/TStringList.h"
#include "platform/text/CodePage.h"
#include "tests/support/TempDrive.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Drive C: for the whole run.
TempDrive* Drive = nullptr;

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool IsLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}

// The lines of data: they end at CR LF, CR or LF; each keeps its first 255 bytes.
struct Split {
    std::vector<std::string> Lines;
    std::size_t LongestLine = 0;
};

Split SplitLines(std::string_view data)
{
    Split split;
    std::string line;
    std::size_t length = 0;
    bool open = false; // a line has begun and not yet ended
    for (std::size_t at = 0; at < data.size(); ++at) {
        if (!IsLineEnd(data[at])) {
            if (line.size() < 255)
                line.push_back(data[at]);
            split.LongestLine = std::max(split.LongestLine, ++length);
            open = true;
            continue;
        }
        if (data[at] == '\r' && at + 1 < data.size() && data[at + 1] == '\n')
            ++at;
        split.Lines.push_back(line);
        line.clear();
        length = 0;
        open = false;
    }
    if (open)
        split.Lines.push_back(line);
    return split;
}

// The data in the code page, when it reads as UTF-8 as Qt's decoder reads it: well-formed (the
// decoder drops a byte order mark at the start), not all ASCII, and every character in the code
// page.
std::optional<std::string> FromUtf8(std::string_view data)
{
    if (std::all_of(data.begin(), data.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(QByteArrayView(data.data(), static_cast<qsizetype>(data.size())));
    if (decoder.hasError())
        return std::nullopt;
    return UnicodeToAnsi(text);
}

// What the bytes stand for, regardless of how they are read: the data is everything before the
// first Ctrl-Z or zero byte; it reads as UTF-8 or byte for byte, and its lines are split from
// what it reads as. Something is left out when a line is longer than 255 characters, or the data
// ends before the file does, other than at a single Ctrl-Z as its last byte. The longest line
// counts bytes, as the reading window does.
struct Meaning {
    std::vector<std::string> Lines;
    std::size_t LongestLine = 0;
    bool LeftOut = false;
    bool Utf8 = false;
};

Meaning MeaningOf(std::string_view bytes)
{
    const std::size_t dataEnd = bytes.find_first_of(std::string_view("\x1A\0", 2));
    Meaning meaning;
    meaning.LeftOut = dataEnd != std::string_view::npos && (bytes[dataEnd] == '\0' || dataEnd + 1 < bytes.size());
    const std::string_view data = bytes.substr(0, dataEnd);
    const Split raw = SplitLines(data);
    meaning.LongestLine = raw.LongestLine;
    const std::optional<std::string> characters = FromUtf8(data);
    meaning.Utf8 = characters.has_value();
    const Split read = characters ? SplitLines(*characters) : raw;
    meaning.Lines = read.Lines;
    meaning.LeftOut = meaning.LeftOut || read.LongestLine > 255;
    return meaning;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Drive = new TempDrive;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteBytes(Drive->HostPath("in.dat"), bytes);
    const Meaning meaning = MeaningOf(bytes);

    const std::vector<std::string> before = {"the list before"};
    TStringList items;
    items.Add(before.front());
    TListFileRead read;
    try {
        read = ReadListFile(items, "c:\\in.dat");
    } catch (const EOutOfResources&) {
        Check(meaning.Lines.size() > TStrings::MaxCount, "too many lines only when there are");
        Check(Texts(items) == before, "a failed load leaves the list");
        return 0;
    } catch (const EStreamError& error) {
        Check(error.Message() == "Line too long", "the error of a long line");
        // A line fails only when it and its line end do not fit the 4096-byte window.
        Check(meaning.LongestLine >= 4094, "only a long line is too long");
        Check(Texts(items) == before, "a failed load leaves the list");
        return 0;
    }
    Check(ReadBytes(Drive->HostPath("in.dat")) == bytes, "reading leaves the file");
    Check(meaning.LongestLine < 4096, "a line longer than the window fails");
    const std::vector<std::string> texts = Texts(items);
    for (const std::string& text : texts) {
        Check(text.size() <= 255, "a text of at most 255 bytes");
        Check(std::none_of(text.begin(), text.end(), [](char byte) { return byte == '\0' || IsLineEnd(byte); }),
              "a text without zero, CR or LF");
    }
    Check(texts == meaning.Lines, "the lines the bytes stand for");
    Check(read.LeftSomethingOut == meaning.LeftOut, "left out exactly when some bytes are in no text");
    Check(read.ReadAsUtf8 == meaning.Utf8, "read as UTF-8 exactly when the data is");

    WriteListFile(items, "c:\\out.dat");
    const std::string written = ListFileOf(texts);
    Check(ReadBytes(Drive->HostPath("out.dat")) == written, "the file holds each text with CR LF");
    TStringList again;
    Check(!ReadListFile(again, "c:\\out.dat").LeftSomethingOut, "a saved list leaves nothing out");
    const Meaning saved = MeaningOf(written);
    Check(Texts(again) == saved.Lines, "a saved list reads back as its bytes stand for");
    Check(saved.Utf8 || Texts(again) == texts,
          "load, save, load gives the same list, unless the saved bytes are UTF-8");
    return 0;
}
