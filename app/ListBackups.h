#pragma once
// The list file's backups: where a version of the list file is kept before a save replaces it,
// when the program could not read all of it or someone else changed it. The chain is the latest
// backup, ListBackupPath, then the nine before it, ListOlderBackupPath(1) (the one just before)
// to ListOlderBackupPath(9). Each is the list file with another extension: "bak" for the latest,
// "b01" to "b09" for the older ones.

#include "platform/files/FileIdentity.h"

#include <optional>
#include <string>
#include <vector>

std::string ListBackupPath();
inline constexpr int ListOlderBackups = 9;
// For n from 1 to ListOlderBackups.
std::string ListOlderBackupPath(int n);
// The backups' DOS paths, newest first: ListBackupPath, then ListOlderBackupPath(1) to (9).
std::vector<std::string> ListBackupChain();
// Removes what copies of the list file, interrupted while they waited beside a backup's name for
// it, left under a name of their own (RemoveInterruptedSaves, TSaveFileStream.h). Call it only
// while no save of the list can be under way.
void RemoveInterruptedBackups();

// Makes the file under the temporary name (a DOS path in ListFolderPath: a file written whole and
// durable, or a symbolic link moved there) the newest backup, in steps that lose no backup, and
// returns the name it took. A name of the chain that this user may not move
// (TNameKind::Unmovable: another user's in a sticky folder) is no part of it and keeps what it
// holds, so that the newest backup takes the first name left and the older ones move on past
// it. First every name of the chain is looked at: one that is neither a file, a link, free nor
// Unmovable stops it, and nothing moves. Then the older backups move on by one name of the chain
// up to the first free one (with none free, the last is dropped), the oldest first, and the file
// takes the first name. Last the folder is synced. Given replacing, the newest backup that this
// save made, the file takes that name instead, in one rename, and no other backup moves.
// EFCreateError for ListBackupPath when any step fails, or when no name is left; every backup is
// then under some name of the chain, and the file under the temporary name stays there, for its
// maker to remove, unless only the sync failed.
std::string PlaceNewestBackup(const std::string& temporaryName,
                              const std::optional<std::string>& replacing = std::nullopt);

// A version of the list file that a save kept: the file as it was copied, and the backup's name.
struct TKeptCopy {
    TFileIdentity File;
    std::string Backup;
};

// Keeps the list file as it is on disk as the newest backup: copies it, whole and durable, under
// a temporary name beside the name it is to take (TFileCopy), then PlaceNewestBackup (in place of
// replacing, when given). Returns the copy. EFCreateError for ListBackupPath when any step fails;
// the list file is never touched, and no backup moves unless the copy was made.
TKeptCopy KeepBackup(const std::optional<std::string>& replacing = std::nullopt);
