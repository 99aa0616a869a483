#pragma once
// Files moved to other names, as names go: a symbolic link is moved itself, never followed.

#include <QByteArray>

#include <string>

// What a name is as a name: a link is a name of its own, whatever it leads to.
enum class TNameKind {
    Free,      // no such name: the folders on its way can be searched and hold none
    Movable,   // a regular file or a symbolic link that this user may move
    Unmovable, // anything that this user may not move or replace: another user's, in a sticky
               // folder that is not this user's either, to a user without CAP_FOWNER
    Other,     // a folder, FIFO, device or socket; or no path on a mapped drive; or it cannot be told
};

// What the DOS path names, symbolic links not followed. Unmovable is what the kernel's rule for
// sticky folders would refuse to rename or replace, told without trying.
TNameKind NameKind(const std::string& fileName);

// Gives the regular file or symbolic link named by the DOS path from the name to (a DOS path in
// the same folder or another one on the same file system), in one step: a file or link named to
// is replaced, what a link leads to is never touched. True when it was moved or from is not
// there; false when from is anything else, or it cannot be moved (errno EPERM when from is
// Unmovable).
bool MoveFile(const std::string& from, const std::string& to);

// Makes the names given and taken in the host folder durable (fsync of the folder), so that they
// survive a crash; false when they could not be made so.
bool SyncHostFolder(const QByteArray& hostFolder);
// The same for the folder named by its DOS path.
bool SyncFolder(const std::string& folder);
