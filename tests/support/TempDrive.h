#pragma once
// Drive C: mapped to a fresh temporary directory for as long as the object lives, with the
// helpers tests need to set up and look at files there.

#include "tests/support/ItemContents.h"

#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    // The host path of a path relative to the drive's top, written with slashes.
    std::string HostPath(const std::string& relative) const;

private:
    QTemporaryDir FDirectory;
    std::optional<QByteArray> FOldDrive;
};

// A file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& hostPath);
// Creates or replaces a file with bytes (and any missing directory on its way).
void WriteBytes(const std::string& hostPath, const std::string& bytes);
// The bytes of a list file holding these lines: each followed by CR LF.
std::string ListFileOf(const std::vector<std::string>& lines);
