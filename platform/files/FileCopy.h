#pragma once
// A copy of a file, made as a save is made.

#include "platform/files/FileIdentity.h"
#include "platform/files/TSaveFileStream.h"

#include <memory>
#include <string>

// A copy of the regular file named by the DOS path from that is to replace the one named by to,
// as a whole and as a name (TSaveFileStream, TSaveLinks::Replace: a symbolic link named to is
// replaced, never followed). The copy has from's permission bits, owner and group as far as
// GiveAttributes may give them, unless from led to its file through a symbolic link: then the
// copy is this user's own, with mode 0600. When any step fails, on either side, the error is
// EFCreateError "Cannot create file <to>", and to is as it was unless only making its new name
// durable failed; the copy is gone unless its maker moved it from its temporary name.
class TFileCopy {
public:
    // Copies the bytes and makes the copy durable under its temporary name beside to, where it
    // waits for Commit; to is not touched yet.
    TFileCopy(const std::string& from, const std::string& to);

    // From as it was when the copy opened it.
    const TFileIdentity& Source() const { return FSource; }
    // The DOS path under which the staged copy waits. Its maker may give it its place itself, by
    // moving it from there (TSaveFileStream::TemporaryName).
    std::string TemporaryName() const { return FCopy->TemporaryName(); }
    // Puts the copy in to's place.
    void Commit();

private:
    std::string FTo;
    TFileIdentity FSource;
    std::unique_ptr<TSaveFileStream> FCopy;
};

// Copies from to to at once (TFileCopy, then Commit) and returns from as it was when the copy
// opened it.
TFileIdentity CopyFile(const std::string& from, const std::string& to);
