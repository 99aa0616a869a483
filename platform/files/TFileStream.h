#pragma once
// A regular file opened for reading, closed when the stream goes.

#include "platform/files/FileIdentity.h"

#include <cstddef>
#include <string>

class TFileStream {
public:
    // Opens an existing regular file (or a symbolic link to one, through links that are followed,
    // LinkChain.h), named by its DOS path, without waiting on it. EFOpenError "Cannot open file
    // <fileName>" when it cannot: missing, no path on a mapped drive, not readable, a link that is
    // not followed, or not a regular file (a folder, FIFO, device or socket); none of these is
    // ever opened at all.
    explicit TFileStream(const std::string& fileName);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // Reads up to count bytes into buffer and returns how many it read: fewer than count only at
    // the end of the file. EReadError "Stream read error" when the file cannot be read.
    std::size_t Read(char* buffer, std::size_t count);

    // The file as it was when it was opened: which file, its size and time, and its attributes.
    const TFileIdentity& Identity() const { return FIdentity; }
    // Whether its name led to it through a symbolic link: then its attributes are those of a
    // file that may be kept elsewhere, for other eyes than those of the name's folder.
    bool ThroughLink() const { return FThroughLink; }

private:
    std::string FHostPath; // in the system's encoding, for the read error's fault
    int FHandle = -1;
    TFileIdentity FIdentity;
    bool FThroughLink = false;
};
