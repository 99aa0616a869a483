// DOS paths: absolute paths on a mapped drive C: map onto the host, and everything else is refused.
#include "platform/files/DosPath.h"

#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Turns the QString into UTF-8 bytes, so the expected paths in the tables are UTF-8 too; a refused
// path stays nullopt and is told apart from an empty one.
std::optional<std::string> Host(std::string_view dosPath)
{
    const std::optional<QString> host = DosPathToHost(dosPath);
    return host ? std::optional<std::string>(host->toStdString()) : std::nullopt;
}

} // namespace

TEST(DosPath, MapsAbsolutePathsOnDriveCAndRefusesEverythingElse)
{
    const ScopedDriveMapping drive('C', "/drive-c");
    // Host names come out in lower case, and dots are resolved by name: in c:\a\.\b\..\list.dat
    // the ".." cancels b, leaving a/list.dat, while c:\a\..\..\list.dat climbs above the drive's
    // top and is refused.
    const struct {
        std::string_view DosPath;
        std::optional<std::string> Host;
    } cases[] = {
        {"c:\\data\\list.dat", "/drive-c/data/list.dat"},
        {"C:\\DATA\\List.Dat", "/drive-c/data/list.dat"},
        {"c:/data/list.dat", "/drive-c/data/list.dat"},
        {"c:\\a\\.\\b\\..\\list.dat", "/drive-c/a/list.dat"},
        {"c:\\\xC4RGER\\\xD6L.TXT", "/drive-c/\xC3\xA4rger/\xC3\xB6l.txt"}, // Windows-1252 to UTF-8
        {"c:\\..\\list.dat", std::nullopt},
        {"c:\\a\\..\\..\\list.dat", std::nullopt},
        {"c:list.dat", std::nullopt},
        {"\\data\\list.dat", std::nullopt},
        {"data\\list.dat", std::nullopt},
        {"d:\\data\\list.dat", std::nullopt},
        {"c:\\", std::nullopt},
        {"c:\\data\\", std::nullopt},
        {"c:\\data\\\\list.dat", std::nullopt},
        {"c:\\da?ta\\list.dat", std::nullopt},
        {"c:\\data\\list\tdat", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Host(c.DosPath), c.Host) << c.DosPath;
}

TEST(DosPath, OnlyMappedDrivesExist)
{
    // A null host folder means no mapping, so C: is refused for the whole test.
    const ScopedDriveMapping noC('C', QString());
    {
        // Mapped as 'd' but asked for as "D:", since a drive letter's case does not matter.
        const ScopedDriveMapping d('d', "/drive-d");
        EXPECT_EQ(Host("D:\\x"), "/drive-d/x");
        EXPECT_EQ(Host("c:\\x"), std::nullopt);
    }
    // The mapping ended with the inner block's object.
    EXPECT_EQ(Host("d:\\x"), std::nullopt);
    EXPECT_EQ(MappedDrive('D'), std::nullopt);
}
