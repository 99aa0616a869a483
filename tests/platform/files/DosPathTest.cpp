/*
 * Checks how DOS paths become host paths, and which are refused with an empty optional. The result
 * hangs on the process's drive mappings, so each test sets its own with ScopedDriveMapping, which
 * lasts as long as the object.
 */
#include "platform/files/DosPath.h"

#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Turns the QString into UTF-8 bytes, so that results compare with plain literals; a refusal
// passes through as nullopt.
std::optional<std::string> Host(std::string_view dosPath)
{
    const std::optional<QString> host = DosPathToHost(dosPath);
    return host ? std::optional<std::string>(host->toStdString()) : std::nullopt;
}

} // namespace

TEST(DosPath, MapsAbsolutePathsOnDriveCAndRefusesEverythingElse)
{
    const ScopedDriveMapping drive('C', "/drive-c");
    // Names are lowered before they reach the host: byte C4 is Ä in Windows-1252, becomes ä and is
    // written as C3 A4. A ".." may undo an earlier folder but not climb above the root, so
    // c:\a\..\..\ruvo.dat is refused.
    const struct {
        std::string_view DosPath;
        std::optional<std::string> Host;
    } cases[] = {
        {"c:\\tolmar\\ruvo.dat", "/drive-c/tolmar/ruvo.dat"},
        {"C:\\TOLMAR\\Ruvo.Dat", "/drive-c/tolmar/ruvo.dat"},
        {"c:/tolmar/ruvo.dat", "/drive-c/tolmar/ruvo.dat"},
        {"c:\\a\\.\\b\\..\\ruvo.dat", "/drive-c/a/ruvo.dat"},
        {"c:\\\xC4RGER\\\xD6L.TXT", "/drive-c/\xC3\xA4rger/\xC3\xB6l.txt"}, // Windows-1252 to UTF-8
        {"c:\\..\\ruvo.dat", std::nullopt},
        {"c:\\a\\..\\..\\ruvo.dat", std::nullopt},
        {"c:ruvo.dat", std::nullopt},
        {"\\tolmar\\ruvo.dat", std::nullopt},
        {"tolmar\\ruvo.dat", std::nullopt},
        {"d:\\tolmar\\ruvo.dat", std::nullopt},
        {"c:\\", std::nullopt},
        {"c:\\tolmar\\", std::nullopt},
        {"c:\\tolmar\\\\ruvo.dat", std::nullopt},
        {"c:\\tol?mar\\ruvo.dat", std::nullopt},
        {"c:\\tolmar\\ruvo\tdat", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Host(c.DosPath), c.Host) << c.DosPath;
}

TEST(DosPath, OnlyMappedDrivesExist)
{
    // An empty folder leaves C unmapped for this test.
    const ScopedDriveMapping noC('C', QString());
    {
        // Mapped as "d" and found as "D:", so the letter's case doesn't count. The mapping ends
        // with this block.
        const ScopedDriveMapping d('d', "/drive-d");
        EXPECT_EQ(Host("D:\\x"), "/drive-d/x");
        EXPECT_EQ(Host("c:\\x"), std::nullopt);
    }
    EXPECT_EQ(Host("d:\\x"), std::nullopt);
    EXPECT_EQ(MappedDrive('D'), std::nullopt);
}
