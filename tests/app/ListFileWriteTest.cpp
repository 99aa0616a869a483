// Writing the list file: CR LF lines, in the code page while every item fits it, else in UTF-8.
#include "app/ListFile.h"
#include "platform/lists/TStringList.h"
#include "platform/text/CodePage.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ListFile, EmptyListGivesAnEmptyFile)
{
    TempDrive drive;
    const std::string host = drive.HostPath(ListFileOnDrive());
    WriteBytes(host, "old\r\n");
    TStringList items;
    WriteListFile(items, ListFilePath);
    EXPECT_EQ(ReadBytes(host), "");
}

// A file with every byte but the zero, CR, LF and Ctrl-Z bytes, the code page's upper half
// included, and mixed line ends reads, writes as CR LF lines and reads back to the same list.
TEST(ListFile, ReadWriteReadKeepsEveryTextByteAndWritesCrLfLines)
{
    TempDrive drive;
    std::string upperHalf, lowerHalf;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        upperHalf.push_back(static_cast<char>(byte));
    for (char byte = 1; byte < 0x7F; ++byte) {
        if (byte != '\r' && byte != '\n' && byte != 0x1A)
            lowerHalf.push_back(byte);
    }
    std::vector<std::string> lines = {upperHalf, "", lowerHalf, std::string(255, 'z')};
    std::string file = upperHalf + "\r\r" + lowerHalf + "\n" + std::string(255, 'z') + "\r\n";
    for (int i = 0; i < 3000; ++i) {
        lines.push_back("entry " + std::to_string(i));
        file += lines.back() + (i % 2 ? "\n" : "\r");
    }
    const std::string written = ListFileOf(lines);
    // The items hold each byte as its character, the five the code page leaves undefined too.
    std::vector<std::string> texts;
    for (const std::string& line : lines)
        texts.push_back(AnsiToUtf8(line));

    const std::string host = drive.HostPath(ListFileOnDrive());
    WriteBytes(host, file);
    TStringList items;
    const TListFileRead read = ReadListFile(items, ListFilePath);
    ASSERT_EQ(Texts(items), texts);
    WriteListFile(items, ListFilePath, read.Encoding);
    EXPECT_EQ(ReadBytes(host), written);
    TStringList again;
    ReadListFile(again, ListFilePath);
    EXPECT_EQ(Texts(again), texts);
}

// The code page while every item fits it; UTF-8 otherwise, and for a file kept in UTF-8, with
// its byte order mark or without. Each reads back to the same items, in the same encoding.
TEST(ListFile, WritesTheCodePageWhileEveryItemFitsItAndUtf8Otherwise)
{
    const std::vector<std::string> fitting = {"Jos\u00E9 \u20AC", "\u0081\u009D", "Anna"};
    const std::vector<std::string> beyond = {"Jos\u00E9", "Dvo\u0159\u00E1k", "\u5C71\u7530 \U0001F600"};
    const std::string mark = "\uFEFF";
    const struct {
        const char* Name;
        std::vector<std::string> Texts;
        TListFileEncoding Kept;
        std::string Bytes;
        TListFileEncoding Written;
    } cases[] = {
        {"fits the code page", fitting, TListFileEncoding::Windows1252,
         ListFileOf({"Jos\xE9 \x80", "\x81\x9D", "Anna"}), TListFileEncoding::Windows1252},
        {"goes beyond it", beyond, TListFileEncoding::Windows1252, ListFileOf(beyond), TListFileEncoding::Utf8},
        {"fits, in a file in UTF-8", fitting, TListFileEncoding::Utf8, ListFileOf(fitting), TListFileEncoding::Utf8},
        {"fits, in a file in UTF-8 with a mark", fitting, TListFileEncoding::Utf8WithMark, mark + ListFileOf(fitting),
         TListFileEncoding::Utf8WithMark},
        {"goes beyond, in a file in UTF-8 with a mark", beyond, TListFileEncoding::Utf8WithMark,
         mark + ListFileOf(beyond), TListFileEncoding::Utf8WithMark},
        {"empty, in a file in UTF-8 with a mark",
         {},
         TListFileEncoding::Utf8WithMark,
         mark,
         TListFileEncoding::Utf8WithMark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDrive drive;
        const std::string host = drive.HostPath(ListFileOnDrive());
        WriteBytes(host, "");
        TStringList items;
        Fill(items, c.Texts);
        EXPECT_EQ(EncodingToWrite(items, c.Kept), c.Written);
        WriteListFile(items, ListFilePath, c.Kept);
        EXPECT_EQ(ReadBytes(host), c.Bytes);
        TStringList again;
        EXPECT_EQ(ReadListFile(again, ListFilePath).Encoding, c.Written);
        EXPECT_EQ(Texts(again), c.Texts);
    }
}
