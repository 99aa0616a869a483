// A list in a sticky folder that a group shares, where another member who may only read the list
// has put files of her own under the backups' names: the owner's saves keep their backups under
// the names left, and nothing of the member's moves. The owner and the member are forked children
// switched to numeric ids of their own.

#include "app/ListBackups.h"
#include "app/ListFile.h"
#include "app/TSavedList.h"
#include "platform/errors/Exceptions.h"
#include "platform/lists/TStringList.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <typeinfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OwnersBackup(std::size_t n)
{
    return "the owner's backup " + std::to_string(n) + "\r\n";
}
std::string MembersFile(std::size_t n)
{
    return "the member's file " + std::to_string(n) + "\r\n";
}

// The list file as the owner's nth save finds it: the lines of the saves before it, and one line
// that another program appended since.
std::string VersionAtSave(int n)
{
    std::vector<std::string> lines{"Meier Anna"};
    for (int save = 1; save < n; ++save)
        lines.push_back("entry " + std::to_string(save));
    return ListFileOf(lines) + "outside " + std::to_string(n) + "\r\n";
}

struct Planted {
    const char* Name;
    // The chain before, newest first: '.' a free name, 'o' a backup of the owner's, 'm' a file
    // of the member's, 'f' a folder of the member's.
    std::string Before;
    int Saves;
    // What each name of the chain holds after: "" nothing, "o<n>" and "m<n>" what was at the nth
    // name before, "f<n>" the folder that was there, "v<n>" the version kept by the nth save.
    std::vector<std::string> After;
    std::vector<std::string> Said; // how each save ended: where it kept the version, or its error
};

void PrintTo(const Planted& planted, std::ostream* out)
{
    *out << planted.Name;
}

std::string KeptAs(int n)
{
    return "kept as " + ListBackupChain()[n] + ", saved";
}
const std::string CannotCreateBackup =
    std::string(typeid(EFCreateError).name()) + ": Cannot create file " + ListBackupPath();

// What the chain's names hold in a snapshot of the drive, spelt as Planted::After spells it.
std::vector<std::string> ChainAsSpelt(const Tree& tree, const Planted& planted)
{
    const std::vector<std::string> chain = ListBackupChain();
    std::vector<std::string> spelt;
    for (const std::string& dosPath : chain) {
        const auto found = tree.find(OnDriveC(dosPath));
        if (found == tree.end()) {
            spelt.emplace_back();
            continue;
        }
        const std::string& held = found->second;
        std::string as = "unknown: " + held;
        for (std::size_t n = 0; n < chain.size(); ++n) {
            const std::string at = std::to_string(n);
            if ((planted.Before[n] == 'o' && held == OwnersBackup(n)) ||
                (planted.Before[n] == 'm' && held == MembersFile(n)))
                as = planted.Before[n] + at;
            if (planted.Before[n] == 'f' && held == "<dir>" && dosPath == chain[n])
                as = "f" + at;
        }
        for (int save = 1; save <= planted.Saves; ++save) {
            if (held == VersionAtSave(save))
                as = "v" + std::to_string(save);
        }
        spelt.push_back(as);
    }
    return spelt;
}

// What the owner's window would say: where each save kept a version.
class KeptBoxes {
public:
    void Kept(TKeptBecause, const std::string& backup) { Said += "kept as " + backup + ", "; }
    std::string Said;
};

class PlantedBackupTest : public testing::TestWithParam<Planted> {};

} // namespace

// Each save that finds the list changed outside keeps that version under the first name of the
// chain that the member does not hold, moves the owner's older backups on past the member's
// names, and says where it kept it. With every name the member's, the save fails as a backup
// that cannot be made does, and nothing moves.
TEST_P(PlantedBackupTest, KeepsTheOwnersBackupsAroundTheMembersFiles)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "other users need root";
    const Planted& planted = GetParam();
    TempDrive drive;
    const std::string top = drive.HostPath("");
    const std::string folder = drive.HostPath(ListFolderOnDrive());
    const std::string list = drive.HostPath(ListFileOnDrive());
    const std::vector<std::string> chain = ListBackupChain();
    // root's, shared with the group, sticky; the list and the older backups the owner's, 0644.
    ASSERT_EQ(chmod(top.c_str(), 0755), 0);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(chown(folder.c_str(), 0, ListGroup), 0);
    ASSERT_EQ(chmod(folder.c_str(), 03775), 0);
    const auto owners = [&](const std::string& hostPath, const std::string& bytes) {
        WriteBytes(hostPath, bytes);
        ASSERT_EQ(chown(hostPath.c_str(), ListOwner, ListGroup), 0);
        ASSERT_EQ(chmod(hostPath.c_str(), 0644), 0);
    };
    owners(list, ListFileOf({"Meier Anna"}));
    for (std::size_t n = 0; n < chain.size(); ++n) {
        if (planted.Before[n] == 'o')
            owners(drive.HostPath(OnDriveC(chain[n])), OwnersBackup(n));
    }
    const std::string plantedBy = RunInChild(folder, [&] {
                                      if (!BecomeOtherUser({ListGroup}))
                                          return std::string("cannot change the user");
                                      for (std::size_t n = 0; n < chain.size(); ++n) {
                                          const std::string name = drive.HostPath(OnDriveC(chain[n]));
                                          if (planted.Before[n] == 'm')
                                              WriteBytes(name, MembersFile(n));
                                          if (planted.Before[n] == 'f')
                                              std::filesystem::create_directory(name);
                                      }
                                      return std::string("planted");
                                  }).Report;
    ASSERT_EQ(plantedBy, "planted");

    const ChildEnd end = RunInChild(top, [&] {
        if (!BecomeUser(ListOwner, {ListGroup}))
            return std::string("cannot change the user");
        TSavedList saved;
        KeptBoxes boxes;
        saved.SetOnBackupKept(TBackupKeptEvent::Bind<&KeptBoxes::Kept>(&boxes));
        TStringList items;
        saved.LoadAtStartUp(items);
        for (int save = 1; save <= planted.Saves; ++save) {
            std::ofstream(list, std::ios::binary | std::ios::app) << "outside " << save << "\r\n";
            items.Add("entry " + std::to_string(save));
            boxes.Said += Outcome([&] {
                saved.Save(items);
                return std::string("saved");
            });
            boxes.Said += save < planted.Saves ? "; " : "";
        }
        return boxes.Said;
    });

    std::string expectedSaid;
    for (const std::string& save : planted.Said)
        expectedSaid += (expectedSaid.empty() ? "" : "; ") + save;
    EXPECT_EQ(end.Report, expectedSaid);
    const Tree after = Snapshot(top);
    EXPECT_EQ(ChainAsSpelt(after, planted), planted.After);
    const bool savedLast = planted.Said.back() != CannotCreateBackup;
    std::vector<std::string> saved{"Meier Anna"};
    for (int save = 1; save <= planted.Saves; ++save)
        saved.push_back("entry " + std::to_string(save));
    EXPECT_EQ(after.at(ListFileOnDrive()), savedLast ? ListFileOf(saved) : VersionAtSave(planted.Saves));
    for (std::size_t n = 0; n < chain.size(); ++n) {
        struct stat status {};
        if (planted.Before[n] == 'm' || planted.Before[n] == 'f') {
            ASSERT_EQ(lstat(drive.HostPath(OnDriveC(chain[n])).c_str(), &status), 0) << chain[n];
            EXPECT_EQ(status.st_uid, OtherUser) << chain[n];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backups, PlantedBackupTest,
                         testing::Values(Planted{"TheNewestBackupIsTheMembers",
                                                 "m.........",
                                                 2,
                                                 {"m0", "v2", "v1", "", "", "", "", "", "", ""},
                                                 {KeptAs(1), KeptAs(1)}},
                                         Planted{"AFolderOfTheMembersStandsForTheNewest",
                                                 "f.........",
                                                 1,
                                                 {"f0", "v1", "", "", "", "", "", "", "", ""},
                                                 {KeptAs(1)}},
                                         // The owner's rotation moves on past the member's names up to the first free
                                         // name that is not the member's.
                                         Planted{"TheMembersAmongTheOwners",
                                                 "omom.o....",
                                                 1,
                                                 {"v1", "m1", "o0", "m3", "o2", "o5", "", "", "", ""},
                                                 {KeptAs(0)}},
                                         // With no free name the owner's oldest goes, never the member's.
                                         Planted{"TheOldestIsTheMembers",
                                                 "ooooooooom",
                                                 1,
                                                 {"v1", "o0", "o1", "o2", "o3", "o4", "o5", "o6", "o7", "m9"},
                                                 {KeptAs(0)}},
                                         Planted{"EveryNameIsTheMembers",
                                                 "mmmmmmmmmm",
                                                 1,
                                                 {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"},
                                                 {CannotCreateBackup}}),
                         [](const testing::TestParamInfo<Planted>& info) { return std::string(info.param.Name); });
