#pragma once
// A file created or replaced as a whole. The bytes go to a new, unnamed file beside the file it
// replaces, which takes that file's name only when Commit has made every byte durable; until
// then the old file stays as it was. A stream that goes without a successful Commit leaves
// nothing behind, unless the process ends in the moment between the new file getting a name of
// its own and taking the old one's (or, on a file system without unnamed files, at any moment
// before): RemoveInterruptedSaves removes what such a save left.
//
// Only a regular file, or a name that is not there yet, is replaced. A symbolic link is followed
// and the file it leads to is replaced, in that file's folder. A replaced file keeps its
// permission bits; a new one gets the umask's.

#include <QByteArray>

#include <cstddef>
#include <string>

class TSaveFileStream {
public:
    // Creates the new file for the file named by its DOS path. EFCreateError "Cannot create file
    // <fileName>" when it cannot: no path on a mapped drive, a missing or read-only folder, a
    // read-only file, or a folder, FIFO, device or anything else but a regular file of that name
    // (which is left as it is, and never opened).
    explicit TSaveFileStream(const std::string& fileName);
    ~TSaveFileStream();
    TSaveFileStream(const TSaveFileStream&) = delete;
    TSaveFileStream& operator=(const TSaveFileStream&) = delete;

    // Writes count bytes; EWriteError "Stream write error" when fewer were written.
    void WriteBuffer(const char* buffer, std::size_t count);

    // Gives the new file these permission bits in place of the ones it would get; EWriteError
    // "Stream write error" when it cannot.
    void SetPermissions(unsigned permissions);

    // Makes the file durable, puts it in the old one's place and makes the new name durable in
    // the folder where the replacement happened. EWriteError "Stream write error" when any step
    // fails; the old file is then still in place unless the failure came after the replacement.
    void Commit();

private:
    // Gives the new file a name of its own beside the one it replaces; false when it cannot.
    bool NameNewFile();
    // Closes the new file and removes it if it has a name.
    void Discard();
    [[noreturn]] void Fail();

    QByteArray FTarget;    // the host path replaced, symbolic links followed
    QByteArray FTemporary; // the new file's own name while it has one
    int FHandle = -1;
};

// Removes what saves of the file named by its DOS path left when their process ended before they
// were done: regular files under the name a save gives its new file for a moment, which no person
// would choose, and nothing else. Call it only while no save of that file can be under way, in
// this process or another.
void RemoveInterruptedSaves(const std::string& fileName);
