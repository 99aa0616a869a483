#pragma once
// Drives for tests: a drive mapped onto a host directory for a test's length, and drive C:
// mapped to a fresh temporary directory, with the helpers tests need to set up and look at
// files there.

#include "tests/support/ItemContents.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

// Maps a drive onto a host directory (an empty one: unmaps it) for as long as the object
// lives; the earlier mapping comes back after.
class ScopedDriveMapping {
public:
    ScopedDriveMapping(char letter, const QString& hostDirectory);
    ~ScopedDriveMapping();
    ScopedDriveMapping(const ScopedDriveMapping&) = delete;
    ScopedDriveMapping& operator=(const ScopedDriveMapping&) = delete;

private:
    char FLetter;
    std::optional<QString> FEarlier;
};

class TempDrive {
public:
    TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    // The host path of a path relative to the drive's top, written with slashes.
    std::string HostPath(const std::string& relative) const;

private:
    QTemporaryDir FDirectory;
    std::optional<ScopedDriveMapping> FMapping;
};

// A file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& hostPath);
// Creates or replaces a file with bytes (and any missing directory on its way).
void WriteBytes(const std::string& hostPath, const std::string& bytes);
// The bytes of a list file holding these lines: each followed by CR LF.
std::string ListFileOf(const std::vector<std::string>& lines);
