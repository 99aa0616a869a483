// Reading the list file into a list: its lines, or a failure that changes nothing.
#include "app/ListFile.h"
#include "platform/errors/Exceptions.h"
#include "platform/lists/TStringList.h"
#include "platform/text/CodePage.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using TextList = std::vector<std::string>;

// A file's bytes with the items they read as (in UTF-8), whether some of the bytes are in no
// item, and how they were read.
struct Content {
    std::string Bytes;
    TextList Items;
    bool LeftOut = false;
    TListFileEncoding Encoding = TListFileEncoding::Windows1252;

    Content operator+(const Content& more) const
    {
        TextList items = Items;
        items.insert(items.end(), more.Items.begin(), more.Items.end());
        return {Bytes + more.Bytes, items, LeftOut || more.LeftOut, std::max(Encoding, more.Encoding)};
    }
};

// The content, read with some of it left out.
Content LeftOut(Content content)
{
    content.LeftOut = true;
    return content;
}

// The content, read as UTF-8, with the byte order mark or without it.
Content Utf8(Content content)
{
    content.Encoding = TListFileEncoding::Utf8;
    return content;
}
Content Marked(Content content)
{
    content.Encoding = TListFileEncoding::Utf8WithMark;
    return content;
}

// Short LF-ended lines of exactly size bytes in all.
Content Lines(std::size_t size)
{
    Content content;
    // A full line takes 41 bytes, 40 letters and the LF. For 4090, 99 lines make 4059 and the last
    // one fills the remaining 31 with 30 letters and its LF. At least one byte is missing whenever
    // the loop runs, so the subtraction of 1 cannot wrap; with exactly one missing, the line is
    // empty.
    while (content.Bytes.size() < size) {
        // Neighbouring lines get different letters, so a line lost, doubled or swapped shows in
        // the comparison.
        const char letter = static_cast<char>('a' + content.Items.size() % 26);
        const std::string text(std::min<std::size_t>(size - content.Bytes.size() - 1, 40), letter);
        content.Bytes += text + "\n";
        content.Items.push_back(text);
    }
    return content;
}

// The items are stated by hand, not worked out from the bytes. Bytes with a zero in them must come
// as a std::string with its length, since a plain literal would end at the zero.
Content Raw(const std::string& bytes, TextList items = {})
{
    return {bytes, std::move(items), false};
}

// Bytes of the code page as the items hold them.
std::string Cp(const std::string& bytes)
{
    return AnsiToUtf8(bytes);
}

// Lines of the same text, each ended by end.
Content Repeated(std::size_t count, const std::string& text, const std::string& end)
{
    Content content;
    for (std::size_t i = 0; i < count; ++i) {
        content.Bytes += text + end;
        content.Items.push_back(text);
    }
    return content;
}

std::string Long(std::size_t size, char byte = 'x')
{
    return std::string(size, byte);
}

// Characters in UTF-8.
const std::string Euro = "\u20AC", EAcute = "\u00E9", LStroke = "\u0141";
const std::string Face = "\U0001F600"; // four bytes
const std::string Mark = "\uFEFF";     // the byte order mark

// The list's content ahead of the read, and what it must still hold after a failed one.
const TextList Before = {"before", "the load"};

struct ReadCase {
    const char* Name;
    std::optional<Content> File; // nothing: no file
    std::string Error = {};      // the message of the error expected, or nothing
    const std::type_info* ErrorClass = nullptr;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of ReadCase.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ReadListFileTest : public testing::TestWithParam<ReadCase> {};

} // namespace

// Each file is read into a list that held other items, which stay unless the read succeeded;
// reading never changes the file.
TEST_P(ReadListFileTest, ReadsTheLinesOrFailsChangingNothing)
{
    const ReadCase& c = GetParam();
    TempDrive drive;
    const std::string host = drive.HostPath(ListFileOnDrive());
    if (c.File)
        WriteBytes(host, c.File->Bytes);
    TStringList items;
    Fill(items, Before);
    std::string error;
    const std::type_info* errorClass = nullptr;
    std::optional<TListFileRead> read;
    try {
        read = ReadListFile(items, ListFilePath);
    } catch (const Exception& raised) {
        error = raised.Message();
        errorClass = &typeid(raised);
    }
    EXPECT_EQ(error, c.Error);
    if (!c.Error.empty()) {
        EXPECT_TRUE(errorClass && *errorClass == *c.ErrorClass) << (errorClass ? errorClass->name() : "none");
    }
    EXPECT_EQ(Texts(items), !c.Error.empty() ? Before : c.File->Items);
    if (read) {
        EXPECT_EQ(read->LeftSomethingOut, c.File->LeftOut);
        EXPECT_EQ(read->Encoding, c.File->Encoding);
        EXPECT_EQ(read->File, FileIdentity(ListFilePath)) << "the file as it was read";
    }
    EXPECT_EQ(ReadBytes(host), c.File ? std::optional(c.File->Bytes) : std::nullopt);
}

// Offsets count from the start of the file; the reading window is 4096 bytes.
INSTANTIATE_TEST_SUITE_P(
    ListFile, ReadListFileTest,
    testing::Values(
        ReadCase{"EmptyFile", Raw("")}, ReadCase{"CrLfLinesGiveNoExtraItem", Raw("a\r\nb\r\n", {"a", "b"})},
        ReadCase{"LoneCrLoneLfEmptyLineAndNoFinalLineEnd", Raw("a\rb\nc\r\n\r\nd", {"a", "b", "c", "", "d"})},
        // The five bytes the code page leaves undefined are the C1 controls of the same value.
        ReadCase{"ControlCharactersAndHighBytesBelongToTheText",
                 Raw("\t\x01\x7f\x80\x81\x8D\x8F\x90\x9D\xff\r\n",
                     {"\t\x01\x7f\u20AC\u0081\u008D\u008F\u0090\u009D\u00FF"})},
        ReadCase{"LinesOf255And256AndMoreKeep255",
                 LeftOut(Raw(Long(255) + "\r\n" + Long(256, 'y') + "\r\n" + Long(300, 'z') + "\nnext",
                             {Long(255), Long(255, 'y'), Long(255, 'z'), "next"}))},
        ReadCase{"CtrlZAtStart",
                 LeftOut(Raw("\x1A"
                             "a\r\n"))},
        ReadCase{"ZeroAtStart", LeftOut(Raw(std::string("\0a\r\n", 4)))},
        ReadCase{"CtrlZInTheMiddle",
                 LeftOut(Raw("a\r\nb\x1A"
                             "c\r\nd",
                             {"a", "b"}))},
        ReadCase{"ZeroInTheMiddle", LeftOut(Raw(std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}))},
        ReadCase{"CtrlZAt4095",
                 LeftOut(Lines(4090) +
                         Raw("abcde\x1A"
                             "after\r\n",
                             {"abcde"}))},
        ReadCase{"ZeroAt4095", LeftOut(Lines(4090) + Raw(std::string("abcde\0after\r\n", 13), {"abcde"}))},
        ReadCase{"CtrlZAt4096",
                 LeftOut(Lines(4091) +
                         Raw("abcde\x1A"
                             "after\r\n",
                             {"abcde"}))},
        ReadCase{"ZeroAt4096", LeftOut(Lines(4091) + Raw(std::string("abcde\0after\r\n", 13), {"abcde"}))},
        ReadCase{"CtrlZEndsTheDataBeforeALongLine", LeftOut(Raw("a\x1A" + Long(5000), {"a"}))},
        ReadCase{"CrAt4095LfAt4096StayOneLineEnd", Lines(4090) + Raw("abcde\r\nnext\r\n", {"abcde", "next"})},
        ReadCase{"CrAt4095AtTheEndOfTheFile", Lines(4090) + Raw("abcde\r", {"abcde"})},
        ReadCase{"LineFillingTheWindowWithItsLf", LeftOut(Raw(Long(4095) + "\n" + "next", {Long(255), "next"}))},
        ReadCase{"LineFillingTheWindowWithItsCr", LeftOut(Raw(Long(4095) + "\r" + "next", {Long(255), "next"}))},
        ReadCase{"LineFillingTheWindowWithItsCrThenAnEmptyLine",
                 LeftOut(Raw(Long(4095) + "\r\r" + "next", {Long(255), "", "next"}))},
        ReadCase{"LineFillingTheWindowWithItsCrAtTheEndOfTheFile", LeftOut(Raw(Long(4095) + "\r", {Long(255)}))},
        ReadCase{"LineFillingTheWindowWithItsCrThenCtrlZ",
                 LeftOut(Raw(Long(4095) +
                                 "\r\x1A"
                                 "\n",
                             {Long(255)}))},
        ReadCase{"FinalCtrlZLeavesNothingOut",
                 Raw("a\r\nb\r\n"
                     "\x1A",
                     {"a", "b"})},
        ReadCase{"FinalCtrlZAt4095LeavesNothingOut", Lines(4095) + Raw("\x1A")},
        ReadCase{"CtrlZAt4095ThenOneByte",
                 Lines(4095) +
                     LeftOut(Raw("\x1A"
                                 "x"))},
        ReadCase{"TwoFinalCtrlZs", LeftOut(Raw("a\r\n\x1A\x1A", {"a"}))},
        ReadCase{"FinalZero", LeftOut(Raw(std::string("a\r\n\0", 4), {"a"}))},
        ReadCase{"CrOnlyFileOver4096Bytes", Repeated(600, "entry 0123", "\r")},
        ReadCase{"LineOver4096Bytes", Lines(100) + Raw(Long(5000) + "\r\nafter"), "Line too long",
                 &typeid(EStreamError)},
        ReadCase{"LineWithCrLfOneByteOverTheWindow", Raw(Long(4095) + "\r\n"), "Line too long", &typeid(EStreamError)},
        ReadCase{"Utf8LineOverTheWindowInBytes", Raw(Repeat(1400, Euro) + "\r\n"), "Line too long",
                 &typeid(EStreamError)},
        ReadCase{"32767Lines", Repeated(32767, "", "\n")},
        ReadCase{"32768Lines", Repeated(32768, "", "\n"), "Unable to insert a line", &typeid(EOutOfResources)},
        ReadCase{"MissingFile", std::nullopt, "Cannot open file " + std::string(ListFilePath), &typeid(EFOpenError)}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

// Both sides of the rule for UTF-8: a file is read as UTF-8 when the whole of its data is, and
// holds a character beyond ASCII or begins with a byte order mark, whatever characters it holds;
// any other file byte for byte. Its items then cut after 255 characters.
INSTANTIATE_TEST_SUITE_P(
    ListFileInUtf8, ReadListFileTest,
    testing::Values(
        ReadCase{"PureAscii", Raw("Anna 1\r\nBernd 2\r\n", {"Anna 1", "Bernd 2"})},
        ReadCase{"Windows1252WithJose", Raw("Jos\xE9 3\r\n", {"Jos\u00E9 3"})},
        ReadCase{"Utf8WithZoe", Utf8(Raw("Zo\u00EB 4\r\nAnna\r\n", {"Zo\u00EB 4", "Anna"}))},
        ReadCase{"Utf8WithTheEuroSign", Utf8(Raw(Euro + " 5\r\n", {Euro + " 5"}))},
        ReadCase{"Utf8WithMullerAndDvorak",
                 Utf8(Raw("M\u00FCller, J\u00FCrgen\r\nDvo\u0159\u00E1k, Anton\u00EDn\r\n",
                          {"M\u00FCller, J\u00FCrgen", "Dvo\u0159\u00E1k, Anton\u00EDn"}))},
        ReadCase{"Utf8InEveryScript",
                 Utf8(Raw("\u03A3\u03C9\u03BA\u03C1\u03AC\u03C4\u03B7\u03C2\n\u5C71\u7530\n" + Face + "\n",
                          {"\u03A3\u03C9\u03BA\u03C1\u03AC\u03C4\u03B7\u03C2", "\u5C71\u7530", Face}))},
        // Other programs take these for line ends; the file's lines do not.
        ReadCase{"OtherLineEndsStayInTheirEntry", Utf8(Raw("a\u2028b\u2029c\u0085d\r\n", {"a\u2028b\u2029c\u0085d"}))},
        // Not normalised: "e" with a combining acute stays two characters.
        ReadCase{"Utf8KeptAsWritten", Utf8(Raw("Rene\u0301\r\n", {"Rene\u0301"}))},
        ReadCase{"ByteOrderMarkThenAscii", Marked(Raw(Mark + "Anna\r\n", {"Anna"}))},
        ReadCase{"ByteOrderMarkThenUtf8", Marked(Raw(Mark + "Zo\u00EB\r\n" + LStroke, {"Zo\u00EB", LStroke}))},
        ReadCase{"ByteOrderMarkAlone", Marked(Raw(Mark))},
        ReadCase{"ByteOrderMarkThenALineEnd", Marked(Raw(Mark + "\r\nAnna", {"", "Anna"}))},
        ReadCase{"ByteOrderMarkThenWindows1252", Raw(Mark + "Jos\xE9\r\n", {Cp(Mark + "Jos\xE9")})},
        ReadCase{"ByteOrderMarkLaterOn", Utf8(Raw("Anna\r\n" + Mark + "Zo\u00EB\r\n", {"Anna", Mark + "Zo\u00EB"}))},
        // "Ã©" in the code page is "é" in UTF-8; beside any other byte beyond ASCII it stays.
        ReadCase{"Windows1252PairAlone", Utf8(Raw("Caf\xC3\xA9\r\n", {"Caf\u00E9"}))},
        ReadCase{"Windows1252PairBesideJose", Raw("Caf\xC3\xA9\r\nJos\xE9\r\n", {Cp("Caf\xC3\xA9"), "Jos\u00E9"})},
        ReadCase{"Utf8AfterTheFirstWindow", Lines(5000) + Utf8(Raw("Zo\u00EB\r\n", {"Zo\u00EB"}))},
        // The window's edge falls between the two bytes of "Ł".
        ReadCase{"SequenceAcrossTheWindowsEdge", Lines(4095) + Utf8(Raw(LStroke + "x\r\n", {LStroke + "x"}))},
        ReadCase{"Utf8ThenWindows1252AfterTheFirstWindow",
                 Raw("Zo\xC3\xAB\r\n", {Cp("Zo\xC3\xAB")}) + Lines(5000) + Raw("Jos\xE9\r\n", {"Jos\u00E9"})},
        ReadCase{"SequenceCutByCtrlZ",
                 LeftOut(Raw("Anna\r\nZo\xC3\x1A"
                             "\xAB\r\n",
                             {"Anna", Cp("Zo\xC3")}))},
        ReadCase{"BytesAfterCtrlZDoNotCount",
                 LeftOut(Utf8(Raw("Zo\u00EB\r\n\x1A"
                                  "Jos\xE9",
                                  {"Zo\u00EB"})))},
        ReadCase{"LinesOf255CharactersInUtf8AreWhole",
                 Utf8(Raw(Repeat(255, EAcute) + "\r\n" + Repeat(255, Face) + "\r\n",
                          {Repeat(255, EAcute), Repeat(255, Face)}))},
        ReadCase{"LineOf256CharactersInUtf8Keeps255",
                 LeftOut(Utf8(Raw(Repeat(256, Euro) + "\r\n" + Repeat(300, Face) + "\r\nnext",
                                  {Repeat(255, Euro), Repeat(255, Face), "next"})))},
        ReadCase{"ByteOrderMarkBefore255Characters", Marked(Raw(Mark + Repeat(255, Euro), {Repeat(255, Euro)}))},
        ReadCase{"ByteOrderMarkCountsInTheFirstLineByteForByte",
                 LeftOut(Raw(Mark + Long(253) + "\xE9", {Cp(Mark + Long(252))}))},
        ReadCase{"LongUtf8LineByteForByteKeeps255Bytes",
                 LeftOut(Raw(Repeat(600, EAcute) + "\r\n\xFF", {Cp(Repeat(127, EAcute) + "\xC3"), "\u00FF"}))}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

namespace {

// An item list that notes whether redrawing was suspended whenever an item went in.
class RedrawSpy final : public TStrings {
public:
    int Count() const override { return static_cast<int>(FTexts.size()); }
    // A negative index turns into a huge unsigned one, so at() throws for it as for one past the
    // end.
    const std::string& Strings(int index) const override { return FTexts.at(static_cast<std::size_t>(index)); }
    std::int32_t Data(int) const override { return 0; }
    // Unlike Strings, this does not check the index, which must be from 0 to Count() - 1.
    void Delete(int index) override { FTexts.erase(FTexts.begin() + index); }
    void Clear() override { FTexts.clear(); }

    // Stays 0 only if redrawing was off at every insert.
    int InsertsWhileDrawing = 0;
    // Tells one suspension around the whole read from several short ones, which would also leave
    // InsertsWhileDrawing at 0.
    int Resumes = 0;

protected:
    void InsertItem(int index, std::string text, std::int32_t) override
    {
        InsertsWhileDrawing += FUpdating ? 0 : 1;
        // An index equal to Count() appends.
        FTexts.insert(FTexts.begin() + index, std::move(text));
    }
    void SetUpdateState(bool updating) override
    {
        FUpdating = updating;
        // Only the call with false counts, so a suspend and resume pair adds one.
        Resumes += updating ? 0 : 1;
    }

private:
    std::vector<std::string> FTexts;
    bool FUpdating = false;
};

} // namespace

TEST(ListFile, FillsTheListWithRedrawingSuspendedOnce)
{
    TempDrive drive;
    WriteBytes(drive.HostPath(ListFileOnDrive()), Lines(10000).Bytes);
    RedrawSpy items;
    ReadListFile(items, ListFilePath);
    EXPECT_EQ(Texts(items), Lines(10000).Items);
    EXPECT_EQ(items.InsertsWhileDrawing, 0);
    EXPECT_EQ(items.Resumes, 1);
}
