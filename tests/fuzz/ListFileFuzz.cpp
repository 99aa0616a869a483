// Any bytes as the list file: the reader gives a clear error or a list, never a crash, and never
// changes the file; a list it gives holds only texts the file can keep, in UTF-8, is the list
// those bytes stand for, says whether some of the bytes are in no text and how it read them, and
// saves in that encoding to a file that reads back with nothing left out, as the same list unless
// bytes read one by one were saved as bytes that read as UTF-8.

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

bool IsLineEnd(char32_t character)
{
    return character == U'\r' || character == U'\n';
}
bool IsLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}

// The lines of text: they end at CR LF, CR or LF, and are whole.
template <class Text>
std::vector<Text> SplitLines(const Text& text)
{
    std::vector<Text> lines;
    Text line;
    bool open = false; // a line has begun and not yet ended
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!IsLineEnd(text[at])) {
            line.push_back(text[at]);
            open = true;
            continue;
        }
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        lines.push_back(line);
        line.clear();
        open = false;
    }
    if (open)
        lines.push_back(line);
    return lines;
}

// The data's characters, when it reads as UTF-8 as Qt's decoder reads it: well-formed, and not
// all ASCII or begun by a byte order mark, which is in no line.
std::optional<std::u32string> FromUtf8(std::string_view data, bool marked)
{
    if (!marked &&
        std::all_of(data.begin(), data.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return std::nullopt;
    if (marked)
        data.remove_prefix(3);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(QByteArrayView(data.data(), static_cast<qsizetype>(data.size())));
    if (decoder.hasError())
        return std::nullopt;
    return text.toStdU32String();
}

// The characters in UTF-8. (QString::fromStdU32String would drop a byte order mark at the start.)
std::string Utf8Of(const std::u32string& characters)
{
    std::string utf8;
    for (const char32_t character : characters)
        utf8 += QStringView(QChar::fromUcs4(character)).toString().toStdString();
    return utf8;
}

// What the bytes stand for, regardless of how they are read: the data is everything before the
// first Ctrl-Z or zero byte; it reads as UTF-8 or byte for byte, each byte a character of the
// code page, and its lines are split from what it reads as, each kept to its first 255
// characters. Something is left out when a line is longer than that, or the data ends before the
// file does, other than at a single Ctrl-Z as its last byte. The longest line counts bytes, as
// the reading window does.
struct Meaning {
    std::vector<std::string> Lines; // in UTF-8
    std::size_t LongestLine = 0;
    bool LeftOut = false;
    TListFileEncoding Encoding = TListFileEncoding::Windows1252;
};

Meaning MeaningOf(std::string_view bytes)
{
    const std::size_t dataEnd = bytes.find_first_of(std::string_view("\x1A\0", 2));
    Meaning meaning;
    meaning.LeftOut = dataEnd != std::string_view::npos && (bytes[dataEnd] == '\0' || dataEnd + 1 < bytes.size());
    const std::string_view data = bytes.substr(0, dataEnd);
    for (const std::string& line : SplitLines(std::string(data)))
        meaning.LongestLine = std::max(meaning.LongestLine, line.size());
    const bool marked = data.starts_with("\xEF\xBB\xBF");
    std::vector<std::u32string> lines;
    if (const std::optional<std::u32string> characters = FromUtf8(data, marked)) {
        meaning.Encoding = marked ? TListFileEncoding::Utf8WithMark : TListFileEncoding::Utf8;
        lines = SplitLines(*characters);
    } else {
        for (const std::string& line : SplitLines(std::string(data)))
            lines.push_back(AnsiToUnicode(line).toStdU32String());
    }
    for (const std::u32string& line : lines) {
        meaning.LeftOut = meaning.LeftOut || line.size() > 255;
        meaning.Lines.push_back(Utf8Of(line.substr(0, 255)));
    }
    return meaning;
}

// The bytes a list of texts is saved as, in the encoding it was read in: the code page while
// every text fits it, UTF-8 otherwise, a byte order mark kept.
std::string SavedBytes(const std::vector<std::string>& texts, TListFileEncoding encoding)
{
    if (encoding == TListFileEncoding::Windows1252) {
        std::vector<std::string> lines;
        for (const std::string& text : texts) {
            const std::optional<std::string> ansi = UnicodeToAnsi(QString::fromStdString(text));
            if (!ansi)
                return ListFileOf(texts);
            lines.push_back(*ansi);
        }
        return ListFileOf(lines);
    }
    return (encoding == TListFileEncoding::Utf8WithMark ? "\xEF\xBB\xBF" : "") + ListFileOf(texts);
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
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString characters = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        Check(!decoder.hasError(), "a text in well-formed UTF-8");
        Check(characters.toStdU32String().size() <= 255, "a text of at most 255 characters");
        Check(std::none_of(text.begin(), text.end(), [](char byte) { return byte == '\0' || IsLineEnd(byte); }),
              "a text without zero, CR or LF");
    }
    Check(texts == meaning.Lines, "the lines the bytes stand for");
    Check(read.LeftSomethingOut == meaning.LeftOut, "left out exactly when some bytes are in no text");
    Check(read.Encoding == meaning.Encoding, "read as UTF-8 exactly when the data is, a mark noted");

    WriteListFile(items, "c:\\out.dat", read.Encoding);
    const std::string written = SavedBytes(texts, read.Encoding);
    Check(ReadBytes(Drive->HostPath("out.dat")) == written, "the file holds each text with CR LF, as it was read");
    TStringList again;
    Check(!ReadListFile(again, "c:\\out.dat").LeftSomethingOut, "a saved list leaves nothing out");
    const Meaning saved = MeaningOf(written);
    Check(Texts(again) == saved.Lines, "a saved list reads back as its bytes stand for");
    // Bytes read one by one may be UTF-8 once they are saved as they were.
    Check((read.Encoding == TListFileEncoding::Windows1252 && saved.Encoding != read.Encoding) || Texts(again) == texts,
          "load, save, load gives the same list, unless bytes read one by one are UTF-8");
    return 0;
}
