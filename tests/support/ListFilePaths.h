#pragma once
// Where the tests find the list file and what is kept beside it, each derived from the program's
// own DOS paths (ListFilePath, ListBackupPath, ListOlderBackupPath), so that moving the list is
// one edit in app/ListFile.h. Each is a path from drive C:'s top, written with slashes and in
// lower case as on the host: what TempDrive::HostPath takes, and what a tree of the drive lists.

#include <string>
#include <string_view>

// A DOS path on drive C: as a path from the drive's top: "c:\A\B.TXT" is "a/b.txt".
std::string OnDriveC(std::string_view dosPath);
// The last name of a DOS path as the host has it: what a listing of its folder shows.
std::string NameOf(std::string_view dosPath);

// The list's folder, the list file, its latest backup and its nth older backup (1 to
// ListOlderBackups).
std::string ListFolderOnDrive();
std::string ListFileOnDrive();
std::string ListBackupOnDrive();
std::string ListOlderBackupOnDrive(int n);
// The lock file beside the list: its name with a dot before and ".lock" after.
std::string ListLockOnDrive();

// A regular expression (std::regex's) for what a save of the file at dosPath leaves under a name
// of its own when it is interrupted: the name with a dot before and ".~save-" and twelve lower-case
// letters or digits after, as a path from the drive's top.
std::string SaveLeftoverPattern(std::string_view dosPath);
