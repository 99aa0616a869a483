#pragma once
// DOS paths on the host's file system.
//
// A drive exists once the program has mapped it onto a host directory (MapDrive); a path on a
// drive that is not mapped is no path. A path is a drive letter in either case, a colon, a
// separator, then names separated by separators; backslash and slash are both separators, as
// DOS itself accepts. DOS names ignore case, so every name is lower-cased on the host:
// "C:\DATA\LIST.TXT" and "c:\data\list.txt" are one file. "." names the directory itself
// and ".." its parent, but ".." at the drive's top is no path, so no path leads outside the
// drive's directory. Empty names and names with a control character or one of "*:<>?| are no
// path either.

#include <QString>

#include <optional>
#include <string_view>

// Makes drive letter (either case) stand for the host directory; an empty directory unmaps it.
void MapDrive(char letter, const QString& hostDirectory);

// The host directory that stands for the drive, or nothing when it is not mapped.
std::optional<QString> MappedDrive(char letter);

// The host path of a DOS path (in the ANSI code page), or nothing when it is not an absolute
// path on a mapped drive; callers treat nothing as a file that is not there.
std::optional<QString> DosPathToHost(std::string_view dosPath);
