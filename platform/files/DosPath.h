#pragma once
// DOS paths on the host's file system.
//
// Drive C: stands for the directory named by the environment variable PHONELIST_DRIVE_C or,
// when that is unset or empty, $XDG_DATA_HOME/phonelist/c (~/.local/share/phonelist/c when
// XDG_DATA_HOME is unset or not absolute). No other drive is mapped.
//
// A path is a drive letter in either case, a colon, a separator, then names separated by
// separators; backslash and slash are both separators, as DOS itself accepts. DOS names ignore
// case, so every name is lower-cased on the host: "C:\TOLMAR\RUVO.DAT" and "c:\tolmar\ruvo.dat"
// are one file. "." names the directory itself and ".." its parent, but ".." at the drive's
// top is no path, so no path leads outside the drive's directory. Empty names and names with
// a control character or one of "*:<>?| are no path either.

#include <QString>

#include <optional>
#include <string_view>

// The host path of a DOS path (in the ANSI code page), or nothing when it is not an absolute
// path on a mapped drive; callers treat nothing as a file that is not there.
std::optional<QString> DosPathToHost(std::string_view dosPath);
