#pragma once
// A file created or replaced as a whole. The bytes go to a new, unnamed file beside the old one,
// which takes the old one's name only when Commit has made every byte durable; until then the
// old file stays as it was. A stream that goes without a successful Commit leaves nothing
// behind. A replaced file keeps its permission bits; a new one gets the umask's.

#include <QSaveFile>

#include <cstddef>
#include <string>

class TSaveFileStream {
public:
    // Creates the new file, named by its DOS path. EFCreateError "Cannot create file <fileName>"
    // when it cannot: no path on a mapped drive, a missing or read-only directory, a read-only
    // file, a directory of that name.
    explicit TSaveFileStream(const std::string& fileName);

    // Writes count bytes; EWriteError "Stream write error" when fewer were written.
    void WriteBuffer(const char* buffer, std::size_t count);

    // Makes the file durable, puts it in the old one's place and makes the new name durable.
    // EWriteError "Stream write error" when any step fails; the old file is then still in place
    // unless the failure came after the replacement.
    void Commit();

private:
    [[noreturn]] void Fail();

    QSaveFile FFile;
};
