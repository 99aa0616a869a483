#include "app/ListFile.h"
#include "platform/lists/TStringList.h"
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
    std::vector<std::string> texts = {upperHalf, "", lowerHalf, std::string(255, 'z')};
    std::string file = upperHalf + "\r\r" + lowerHalf + "\n" + std::string(255, 'z') + "\r\n";
    for (int i = 0; i < 3000; ++i) {
        texts.push_back("entry " + std::to_string(i));
        file += texts.back() + (i % 2 ? "\n" : "\r");
    }
    const std::string written = ListFileOf(texts);

    const std::string host = drive.HostPath(ListFileOnDrive());
    WriteBytes(host, file);
    TStringList items;
    ReadListFile(items, ListFilePath);
    ASSERT_EQ(Texts(items), texts);
    WriteListFile(items, ListFilePath);
    EXPECT_EQ(ReadBytes(host), written);
    TStringList again;
    ReadListFile(again, ListFilePath);
    EXPECT_EQ(Texts(again), texts);
}
