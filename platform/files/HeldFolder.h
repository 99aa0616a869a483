#pragma once
// Folders held for as long as their holder lives, so that a folder put in a held one's place
// (the held one moved aside, a link or another folder under its name) is never written to or
// read from by mistake. A file call on a name in a held folder, or on the folder itself, goes
// ahead only while the folder's DOS path still leads to the folder held; otherwise it fails
// unmade. The holder keeps a handle on the folder, so its device and inode cannot pass to a new
// folder while it is held. A held folder that is deleted holds nothing more and is held no
// longer: the folder made in its place may be held anew.
//
// Every file call of this group takes its host path from FileHostPath, which also takes every
// name of a DOS path below its drive's directory, folders and links on the way included, under
// the link rule (LinkChain.h): a path through a link that is not followed has no host path.
// A step runs by its host path after the look: the held folder is compared before each step,
// not during it. Tested in tests/platform/files/HeldFolderTest.cpp.

#include "platform/files/FileIdentity.h"

#include <QByteArray>

#include <optional>
#include <string>

class THeldFolder {
public:
    // Holds the folder named by the DOS path, when its path leads to a folder under the link
    // rule and no other holder holds it; otherwise holds nothing (Held() is false).
    explicit THeldFolder(const std::string& dosFolder);
    // Lets go of the folder.
    ~THeldFolder();
    THeldFolder(const THeldFolder&) = delete;
    THeldFolder& operator=(const THeldFolder&) = delete;

    // Whether it holds the folder, which has not been deleted since.
    bool Held() const;

private:
    int FHandle = -1;
};

// Whether some holder holds the folder named by the DOS path.
bool IsFolderHeld(const std::string& dosFolder);

// The host path for the file calls on the file (or folder) named by its DOS path, checked as
// above: nothing when the path is no path on a mapped drive, leads through a symbolic link that
// is not followed, or lies in (or names) a held folder that its path no longer leads to.
std::optional<QByteArray> FileHostPath(const std::string& dosPath);

// Why a host path is not reached, as FileHostPath would take it: for the words under a box.
enum class TFolderProblem {
    None,        // nothing on the way stops it
    Replaced,    // its folder is held, and its path leads elsewhere now (or nowhere)
    RefusedLink, // a folder on its way is a symbolic link that is not followed
};
TFolderProblem FolderProblemOf(const QByteArray& hostPath);
