// Where drive C: of the list is: the variable's folder, or else the user's data directory.
#include "app/ListDrive.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

TEST(ListDrive, DriveCIsTheVariablesFolderOrTheUsersDataDirectory)
{
    ScopedEnvironment environment;
    environment.Set("PHONELIST_DRIVE_C", "/drive-c");
    environment.Set("HOME", "/home/someone");
    environment.Set("XDG_DATA_HOME", "/data");
    EXPECT_EQ(DriveCDirectory(), "/drive-c");
    // An empty value counts as unset. The fallback adds phonelist/c below XDG_DATA_HOME, while
    // PHONELIST_DRIVE_C is used as it stands.
    environment.Set("PHONELIST_DRIVE_C", "");
    EXPECT_EQ(DriveCDirectory(), "/data/phonelist/c");
    // A relative path is passed over like an unset one, and HOME takes its place.
    environment.Set("XDG_DATA_HOME", "relative");
    EXPECT_EQ(DriveCDirectory(), "/home/someone/.local/share/phonelist/c");
    environment.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DriveCDirectory(), "/home/someone/.local/share/phonelist/c");
    environment.Set("HOME", nullptr);
    EXPECT_EQ(DriveCDirectory(), std::nullopt);
}

// A folder named in bytes that are no UTF-8 could only be turned into another folder's name:
// there is no drive C: then, rather than a drive somewhere else.
TEST(ListDrive, AVariableThatIsNoFileNameGivesNoDriveC)
{
    ScopedEnvironment environment;
    environment.Set("HOME", "/home/someone");
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("PHONELIST_DRIVE_C", "/srv/caf\xe9");
    EXPECT_EQ(DriveCDirectory(), std::nullopt);
    EXPECT_STREQ(FindDriveC().NotAFileName, "PHONELIST_DRIVE_C");
    environment.Set("PHONELIST_DRIVE_C", "/srv/caf\xc3\xa9");
    EXPECT_EQ(DriveCDirectory(), QString::fromUtf8("/srv/caf\xc3\xa9"));
    EXPECT_EQ(FindDriveC().NotAFileName, nullptr);
    environment.Set("PHONELIST_DRIVE_C", nullptr);
    environment.Set("HOME", "/home/j\xfcrgen");
    EXPECT_EQ(DriveCDirectory(), std::nullopt);
    EXPECT_STREQ(FindDriveC().NotAFileName, "HOME");
    // HOME is still bad too, but XDG_DATA_HOME is reported because it is looked at first.
    environment.Set("XDG_DATA_HOME", "/data/\xff");
    EXPECT_EQ(DriveCDirectory(), std::nullopt);
    EXPECT_STREQ(FindDriveC().NotAFileName, "XDG_DATA_HOME");
}
