#pragma once
// What a file error's fault (TFileFault) means to a person: the reason in plain words and the
// file's host path as a person types it, with the home folder as "~". The error box shows it as
// one line under the error's message.

#include "platform/errors/Exceptions.h"

#include <QString>

#include <optional>
#include <string>

// Why a file could not be opened, created or written, as far as a person can act on it.
enum class TFileFaultReason {
    FolderMissing,     // the folder the file should be in does not exist
    Missing,           // the folder is there, the file is not
    NoPermission,      // the file may not be read, or its folder may not be written
    Folder,            // a folder stands where the file should be
    NotRegular,        // a FIFO, device or socket stands there
    RefusedLink,       // a symbolic link stands there that is not followed (FollowLinkChain)
    FolderLinkRefused, // a folder on the way is a symbolic link that is not followed (ReachFolder)
    FolderReplaced,    // the folder is held, and its path leads elsewhere now (HeldFolder.h)
    DiskFull,          // no room left, or the file size limit reached
    Other,             // anything else: the system's own words tell
};

// The fault of a failed call on the file named by its DOS path, error being its errno (0 when no
// call failed); nothing when the DOS path leads to no host path.
std::optional<TFileFault> FaultAt(const std::string& dosPath, int error);

// The error of a file, named by its DOS path, that cannot be created: EFCreateError "Cannot
// create file <path>" with the fault that stopped it, or none when no file call failed.
EFCreateError FileCreateError(const std::string& dosPath, std::optional<TFileFault> fault);

// Why the fault happened. Looks at the file and its folder as they are now, since a name that is
// refused before any call fails carries no errno.
TFileFaultReason ReasonOf(const TFileFault& fault);

// The host path as a person types it: the home folder ($HOME) at its start becomes "~".
QString ShownHostPath(const QString& hostPath);
// The host path of the file named by its DOS path, as a person types it; the DOS path itself
// when it leads to no host path.
QString ShownHostPathOf(const std::string& dosPath);

// The line under a box that names the file by its DOS path: "It is <path> on this computer."
QString HostPathLine(const std::string& dosPath);

// The line that explains the fault: "It is <path> on this computer: <reason>." with hint, when
// not empty, in parentheses before the full stop.
QString FileFaultLine(const TFileFault& fault, const QString& hint = {});
