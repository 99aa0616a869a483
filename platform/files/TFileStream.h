#pragma once
// A file opened for reading, closed when the stream goes.

#include <QFile>

#include <cstddef>
#include <string>

class TFileStream {
public:
    // Opens an existing file, named by its DOS path. EFOpenError "Cannot open file <fileName>"
    // when it cannot: missing, no path on a mapped drive, a directory, or not readable.
    explicit TFileStream(const std::string& fileName);

    // Reads up to count bytes into buffer and returns how many it read: fewer than count only at
    // the end of the file. A read that fails counts as the end of the file.
    std::size_t Read(char* buffer, std::size_t count);

private:
    QFile FFile;
};
