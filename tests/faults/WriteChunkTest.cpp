// The list file's writer sends its pending bytes to the file once they reach a chunk of 3840.
#include "app/ListFile.h"
#include "platform/lists/TStringList.h"
#include "tests/faults/FaultSeam.h"
#include "tests/support/ItemContents.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// count texts, each of size characters, all the character given (in UTF-8).
std::vector<std::string> Copies(int count, std::size_t size, const std::string& character = "x")
{
    return std::vector<std::string>(static_cast<std::size_t>(count), Repeat(size, character));
}

std::vector<std::string> operator+(std::vector<std::string> texts, const std::vector<std::string>& more)
{
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

} // namespace

// The pending bytes go to the file before an item once 3,840 or more are pending, and after the
// last item; so a write in the code page is never more than 4,096 bytes. In UTF-8 they go before
// an item that would not fit with them in 4,096 bytes as well.
TEST(ListFile, WritesPendingBytesOnceTheyReach3840)
{
    const struct {
        const char* Name;
        std::vector<std::string> Texts;
        std::vector<std::size_t> Writes;
    } cases[] = {
        {"empty list", {}, {}},
        {"3,838 bytes pending: not yet", Copies(59, 62) + Copies(1, 60) + Copies(1, 62), {3902}},
        {"3,840 bytes pending", Copies(61, 62), {3840, 64}},
        {"3,839 bytes, then the longest item", Copies(1, 237) + Copies(15, 238) + Copies(2, 255), {4096, 257}},
        {"3,839 bytes, then the longest item in the code page, two bytes a character in UTF-8",
         Copies(1, 237) + Copies(15, 238) + Copies(2, 255, "\u00E9"),
         {4096, 257}},
        {"3,839 bytes, then an item in UTF-8 that does not fit with them",
         Copies(1, 237) + Copies(15, 238) + Copies(1, 255, "\u0141"),
         {3839, 512}},
        {"the longest items in UTF-8", Copies(5, 255, "\U0001F600"), {4088, 1022}},
    };
    for (const auto& c : cases) {
        TempDrive drive;
        WriteBytes(drive.HostPath(ListFolderOnDrive() + "/old"), "");
        TStringList items;
        Fill(items, c.Texts);
        WatchDirectory(drive.HostPath(ListFolderOnDrive()));
        WriteListFile(items, ListFilePath);
        EXPECT_EQ(WatchedWriteSizes(), c.Writes) << c.Name;
        StopWatching();
    }
}
