#pragma once
// A file created or replaced as a whole. The bytes go to a new, unnamed file beside the file it
// replaces, which gets a name of its own once Stage has made every byte durable, and takes that
// file's name at Commit; until then the old file stays as it was. Each step first looks again at
// the DOS path's folders (HeldFolder.h): a held folder that its path no longer leads to, or a link
// on the way that is not followed, fails the step before it is made. Between the two the caller may
// look again at what is to be replaced, or give the new file its place itself. A stream that goes
// without a successful Commit leaves nothing behind, unless the process ends while the new file
// has a name of its own (on a file system without unnamed files, at any moment before):
// RemoveInterruptedSaves removes what such a save left.
//
// Only a regular file, or a name that is not there yet, is replaced. A symbolic link is followed
// and the file it leads to is replaced, in that file's folder, when every link on the way is one
// that is followed (LinkChain.h), and the save fails at any other; or, where the caller says so,
// the link itself is replaced as a name, and what it leads to is never touched.
//
// A replaced file's permission bits, owner and group go to the new file (as far as
// GiveAttributes may give them), or those the caller gives; a new file without any gets the
// umask's bits. The new file has them before its first byte is written, and until then only
// this process's user may open it.
//
// Calling sequence, with what each step does on disk. The constructor, Stage and Commit first
// look at the folders, as above: each name on the way opened with openat(O_PATH | O_NOFOLLOW)
// and fstat, each link read with readlinkat, the folder reached compared with the held one by
// device and inode.
//
// 1. TSaveFileStream file(name, links, attributes): lstat of what is to be replaced, and
//    access(W_OK) of a regular file, then open(O_TMPFILE) in its folder, an unnamed file no other process can reach
//    (where the file system has none, open(O_CREAT | O_EXCL | O_NOFOLLOW) under a temporary
//    name instead), then fchown and fchmod when there are attributes to give. The file being
//    replaced is untouched.
// 2. file.WriteBuffer(...), as often as needed: write, until every byte is written.
// 3. file.Stage(): fsync and fstat of the new file, then linkat from /proc/self/fd/<handle> to
//    its temporary name beside the file it replaces (TemporaryName), then close. The new file is
//    whole and durable under that name; the old one is still in place.
// 4. Here the caller may look at the old file once more, and keep it elsewhere; or give the new
//    file its place itself, by moving it from TemporaryName (rename), and skip step 5.
// 5. file.Commit(): Stage, unless it ran; rename of the temporary name over the file it
//    replaces, then open(O_DIRECTORY) and fsync of that folder, which makes the new name durable.
//
// A stream that goes before Commit (an exception at any step, or the caller's choice) closes its
// handle and unlinks its temporary name while that name still leads to its new file; an unnamed
// file vanishes with its handle. Nothing calls back into the caller: it runs every step itself.

#include "platform/files/FileIdentity.h"

#include <QByteArray>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a save does with a symbolic link where the file is.
enum class TSaveLinks {
    Follow,  // replaces the file the link leads to; the link stays
    Replace, // replaces the link itself as a name
};

class TSaveFileStream {
public:
    // Creates the new file for the file named by its DOS path. EFCreateError "Cannot create file
    // <fileName>" when it cannot: no path on a mapped drive, a missing or read-only folder, a
    // read-only file, a symbolic link that is not followed, or a folder, FIFO, device or anything
    // else but a regular file of that name (which is left as it is, and never opened), or the
    // attributes cannot be given. attributes, when given, take the place of the replaced file's.
    explicit TSaveFileStream(const std::string& fileName, TSaveLinks links = TSaveLinks::Follow,
                             const std::optional<TFileAttributes>& attributes = std::nullopt);
    ~TSaveFileStream();
    TSaveFileStream(const TSaveFileStream&) = delete;
    TSaveFileStream& operator=(const TSaveFileStream&) = delete;

    // Writes count bytes; EWriteError "Stream write error" when fewer were written.
    void WriteBuffer(const char* buffer, std::size_t count);

    // Makes the new file durable and gives it a name of its own beside the file it replaces
    // (TemporaryName), where it waits, whole, for Commit; the old file is still in place. Once
    // staged, nothing more can be written. EWriteError "Stream write error" when any step fails.
    void Stage();
    // The DOS path of the staged new file's own name, for a stream whose new file is beside the
    // name it was given (one that replaces links as names). The caller may give the file its
    // place itself, by moving it from there; the stream then removes nothing when it goes.
    std::string TemporaryName() const;

    // Stages the file, unless it is staged, puts it in the old one's place and makes the new name
    // durable in the folder where the replacement happened. EWriteError "Stream write error" when
    // a step up to the replacement fails, or EFCreateError "Cannot create file <fileName>" when the
    // folders on the way no longer lead where they did; the old file is then still in place. Once
    // the replacement is made the file is in place, and Commit says how the folder's sync went:
    // 0 when the new name is durable, else the system's error (the file is there, but a power cut
    // may still take the name back).
    [[nodiscard]] int Commit();
    // The file as Stage made it and Commit puts it in place: which file, its size and its time.
    const TFileIdentity& Written() const { return FWritten; }

private:
    // Gives the new file a name of its own beside the one it replaces; false when it cannot.
    bool NameNewFile();
    // Closes the new file and removes it if it has a name that still leads to it.
    void Discard();
    [[noreturn]] void Fail();
    // Fails the step unmade, with EFCreateError, when the folders of the file's DOS path no longer
    // lead where they did.
    void LookAgain();

    std::string FFileName; // the DOS path given
    QByteArray FTarget;    // the host path replaced, symbolic links followed
    QByteArray FTemporary; // the new file's own name while it has one
    int FHandle = -1;
    TFileIdentity FWritten;
};

// The host path that a save of the file named by its DOS path replaces: its symbolic links
// followed, or not, as a save with links does. Nothing when a save could not be made, as at a
// link that is not followed.
std::optional<QByteArray> SavedHostPath(const std::string& fileName, TSaveLinks links = TSaveLinks::Follow);

// Removes what saves of the file named by its DOS path left when their process ended before they
// were done: regular files under the name a save gives its new file for a moment, which no person
// would choose, and nothing else. Call it only while no save of that file can be under way, in
// this process or another; links as the saves had it.
void RemoveInterruptedSaves(const std::string& fileName, TSaveLinks links = TSaveLinks::Follow);
// The same for several files at once: each folder is looked through once.
void RemoveInterruptedSaves(const std::vector<std::string>& fileNames, TSaveLinks links);
