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
    environment.Set("PHONELIST_DRIVE_C", "");
    EXPECT_EQ(DriveCDirectory(), "/data/phonelist/c");
    environment.Set("XDG_DATA_HOME", "relative");
    EXPECT_EQ(DriveCDirectory(), "/home/someone/.local/share/phonelist/c");
    environment.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DriveCDirectory(), "/home/someone/.local/share/phonelist/c");
    environment.Set("HOME", nullptr);
    EXPECT_EQ(DriveCDirectory(), std::nullopt);
}
