// What a load does when the disk fails it or the list file is no regular file: a clear error,
// the list as it was and the file as it was; never a piece of the list, never a hang. Each load
// runs in a child process (FaultSupport.h) with a timeout.

#include "app/ListFile.h"
#include "platform/errors/Exceptions.h"
#include "platform/lists/TStringList.h"
#include "tests/faults/FaultSeam.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <typeinfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::vector<std::string> Before = {"before", "the load"};

// 400 lines of 25 bytes: 10,000 bytes, read in three windows.
std::vector<std::string> SavedTexts()
{
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i)
        texts.push_back("Kowalski Jan\t" + std::to_string(100000000 + i));
    return texts;
}

struct LoadFault {
    const char* Name;
    void (*Prepare)(const std::string& file); // makes what the load finds as the list file
    std::optional<SeamFault> Fault;
    std::string Outcome; // what the load ends with
    std::vector<std::string> Items = Before;
};

void PrintTo(const LoadFault& fault, std::ostream* out)
{
    *out << fault.Name;
}

void SaveTheList(const std::string& file)
{
    WriteBytes(file, ListFileOf(SavedTexts()));
}

std::string Joined(const TStrings& items)
{
    std::string joined;
    for (const std::string& text : Texts(items))
        joined += "|" + text;
    return joined;
}

const std::string ReadError = std::string(typeid(EReadError).name()) + ": Stream read error";
const std::string OpenError = std::string(typeid(EFOpenError).name()) + ": Cannot open file " + ListFilePath;

class LoadFaultTest : public testing::TestWithParam<LoadFault> {};

} // namespace

TEST_P(LoadFaultTest, FailsClearlyChangingNeitherListNorFile)
{
    const LoadFault& fault = GetParam();
    TempDrive drive;
    std::filesystem::create_directory(drive.HostPath(ListFolderOnDrive()));
    fault.Prepare(drive.HostPath(ListFileOnDrive()));
    const Tree before = Snapshot(drive.HostPath(""));

    const ChildEnd end = RunInChild(drive.HostPath(ListFolderOnDrive()), [&] {
        if (fault.Fault)
            ArmFault(*fault.Fault);
        TStringList items;
        Fill(items, Before);
        const std::string outcome = Outcome([&] {
            ReadListFile(items, ListFilePath);
            return std::string("loaded");
        });
        return outcome + Joined(items);
    });

    EXPECT_EQ(end.Signal, 0) << "the load hung or crashed";
    TStringList expected;
    Fill(expected, fault.Items);
    EXPECT_EQ(end.Report, fault.Outcome + Joined(expected));
    EXPECT_EQ(Snapshot(drive.HostPath("")), before);
}

INSTANTIATE_TEST_SUITE_P(
    ListFile, LoadFaultTest,
    testing::Values(LoadFault{"EioAtTheFirstByte", SaveTheList, SeamFault{SeamCall::Read, 1, EIO}, ReadError},
                    LoadFault{"EioPartWay", SaveTheList, SeamFault{SeamCall::Read, 2, EIO}, ReadError},
                    LoadFault{"Fifo", [](const std::string& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
                              std::nullopt, OpenError},
                    LoadFault{"SymlinkToDevZero",
                              [](const std::string& file) { ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0); },
                              std::nullopt, OpenError},
                    LoadFault{"SymlinkToAList",
                              [](const std::string& file) {
                                  SaveTheList(file + ".real");
                                  ASSERT_EQ(symlink((NameOf(ListFilePath) + ".real").c_str(), file.c_str()), 0);
                              },
                              std::nullopt, "loaded", SavedTexts()}),
    [](const testing::TestParamInfo<LoadFault>& info) { return std::string(info.param.Name); });
