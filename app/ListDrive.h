#pragma once
// Where the phone list's drive C: is on the host, the one place that says so. Drive C: is the
// directory named by the environment variable PHONELIST_DRIVE_C or, when that is unset or
// empty, $XDG_DATA_HOME/phonelist/c (~/.local/share/phonelist/c when XDG_DATA_HOME is unset or
// not absolute). The program creates no directory there; the run command and an installer do.

#include <QString>

#include <optional>

inline constexpr char DriveCVariable[] = "PHONELIST_DRIVE_C";

// Where drive C: is: the host directory that stands for it, or nothing when neither
// PHONELIST_DRIVE_C nor HOME says where it is, or when the variable that does is no file name in
// the system's encoding (UTF-8); then NotAFileName names that variable.
struct TDriveC {
    std::optional<QString> Directory;
    const char* NotAFileName = nullptr;
};
TDriveC FindDriveC();

// FindDriveC's directory.
std::optional<QString> DriveCDirectory();

// Maps drive C: onto that directory for the platform's files; without one no drive exists, and
// the list file cannot be opened or created.
void MapDriveC();
