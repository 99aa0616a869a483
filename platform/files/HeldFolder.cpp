#include "platform/files/HeldFolder.h"

#include "platform/files/DosPath.h"
#include "platform/files/LinkChain.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct THold {
    QByteArray HostPath; // as the DOS path names it
    TFileId Id;
    int Handle;
};

// Whether the folder behind the handle has been deleted: then it holds nothing more, and is
// held no longer.
bool IsDeleted(int handle)
{
    struct stat status {};
    return ::fstat(handle, &status) != 0 || status.st_nlink == 0;
}

std::vector<THold>& Holds()
{
    static std::vector<THold> holds;
    return holds;
}

const THold* HoldOf(const QByteArray& hostFolder)
{
    const auto& holds = Holds();
    const auto hold = std::find_if(holds.begin(), holds.end(), [&](const THold& held) {
        return held.HostPath == hostFolder && !IsDeleted(held.Handle);
    });
    return hold == holds.end() ? nullptr : &*hold;
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The mapped drive's directory that the host path lies below, as the drive table names it.
std::optional<QByteArray> DriveTopOf(const QByteArray& hostPath)
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::optional<QString> top = MappedDrive(letter);
        if (!top)
            continue;
        const QByteArray encoded = QFile::encodeName(*top);
        if (hostPath.startsWith(encoded + '/'))
            return encoded;
    }
    return std::nullopt;
}

// How the folder at the host path below its drive's directory is reached under the link rule;
// a path on no mapped drive is taken as reached, by the system.
TFolderReach Reach(const QByteArray& hostFolder)
{
    const std::optional<QByteArray> top = DriveTopOf(hostFolder + '/');
    if (!top || hostFolder.size() == top->size()) {
        TFolderReach reach;
        struct stat status {};
        reach.Chain.End = ::stat(hostFolder.constData(), &status) == 0 ? TLinkChainEnd::Reached : TLinkChainEnd::Broken;
        reach.Missing = reach.Chain.End == TLinkChainEnd::Broken && errno == ENOENT;
        reach.Id = {status.st_dev, status.st_ino};
        return reach;
    }
    return ReachFolder(*top, hostFolder.mid(top->size() + 1));
}

} // namespace

// What stops the file calls on a host path: the folder it names when it is held, else the
// folder it lies in.
TFolderProblem FolderProblemOf(const QByteArray& hostPath)
{
    const THold* hold = HoldOf(hostPath);
    const QByteArray folder = hold ? hostPath : FolderOf(hostPath);
    if (!hold)
        hold = HoldOf(folder);
    const TFolderReach reach = Reach(folder);
    if (hold && (reach.Chain.End != TLinkChainEnd::Reached || reach.Id != hold->Id))
        return TFolderProblem::Replaced;
    return reach.Chain.End == TLinkChainEnd::Refused ? TFolderProblem::RefusedLink : TFolderProblem::None;
}

THeldFolder::THeldFolder(const std::string& dosFolder)
{
    const std::optional<QString> host = DosPathToHost(dosFolder);
    if (!host)
        return;
    const QByteArray path = QFile::encodeName(*host);
    if (HoldOf(path) || Reach(path).Chain.End != TLinkChainEnd::Reached)
        return;
    // The handle is the folder looked at now; the look above took the path under the rule, and a
    // path that leads elsewhere by now fails the next step's look.
    FHandle = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (FHandle >= 0 && ::fstat(FHandle, &status) != 0) {
        ::close(FHandle);
        FHandle = -1;
    }
    if (FHandle < 0)
        return;
    Holds().push_back({path, {status.st_dev, status.st_ino}, FHandle});
}

THeldFolder::~THeldFolder()
{
    if (FHandle < 0)
        return;
    auto& holds = Holds();
    holds.erase(std::remove_if(holds.begin(), holds.end(), [&](const THold& hold) { return hold.Handle == FHandle; }),
                holds.end());
    ::close(FHandle);
}

bool THeldFolder::Held() const
{
    return FHandle >= 0 && !IsDeleted(FHandle);
}

bool IsFolderHeld(const std::string& dosFolder)
{
    const std::optional<QString> host = DosPathToHost(dosFolder);
    return host && HoldOf(QFile::encodeName(*host));
}

std::optional<QByteArray> FileHostPath(const std::string& dosPath)
{
    const std::optional<QString> host = DosPathToHost(dosPath);
    if (!host)
        return std::nullopt;
    const QByteArray path = QFile::encodeName(*host);
    if (FolderProblemOf(path) != TFolderProblem::None)
        return std::nullopt;
    return path;
}
