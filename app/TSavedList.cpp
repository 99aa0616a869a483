#include "app/TSavedList.h"

#include "app/CommandLine.h"
#include "app/ListFile.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/FileCopy.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileKind.h"
#include "platform/files/FileMove.h"
#include "platform/files/HeldFolder.h"
#include "platform/files/LinkChain.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many versions of the list file one save keeps, each made while the one before was kept,
// before it gives up on a file that keeps changing.
constexpr int MaxKeepRounds = 3;

} // namespace

void TSavedList::Load(TStrings& items)
{
    HoldFolder();
    LoadFile(FileIdentity(ListFilePath), items);
}

void TSavedList::LoadAtStartUp(TStrings& items)
{
    HoldFolder();
    const TFileIdentity file = FileIdentity(ListFilePath);
    if (file.Kind == TFileKind::Missing)
        FKnown = file;
    else
        LoadFile(file, items);
}

void TSavedList::LoadFile(const TFileIdentity& file, TStrings& items)
{
    // Set before the load, so that it stays set when the load fails. A link that is not followed
    // fails the load as well, unread, and is kept by the next save as it is.
    if (file.Kind == TFileKind::Regular || file.Kind == TFileKind::Refused)
        FKeepBeforeSaving = TKeptBecause::LoadFailed;
    if (file.Kind == TFileKind::Refused)
        std::fprintf(stderr, "%s: %s is not read: %s\n", ProgramName, ListFilePath,
                     WhyLinksRefused(ListFilePath).c_str());
    const TListFileRead read = ReadListFile(items, ListFilePath);
    FKeepBeforeSaving = read.LeftSomethingOut ? std::optional(TKeptBecause::LoadLeftOut) : std::nullopt;
    FEncoding = read.Encoding;
    FKnown = read.File;
    FUnsaved = false;
}

void TSavedList::Save(const TStrings& items)
{
    // Set before the save, so that it stays set when the save fails.
    FUnsaved = true;
    HoldFolder();
    const TListFileEncoding encoding = EncodingToWrite(items, FEncoding);
    // A file in the code page that this save turns into UTF-8 is kept as it was, unless it is
    // kept for a reason of its load's already; one that appeared where there was none is a
    // change outside. Only for this save: a list that fits again the next time, after this save
    // failed before it kept the file, is written in the code page again.
    const bool turnsUtf8 = FEncoding != encoding && FKnown.Kind == TFileKind::Regular && !FKeepBeforeSaving;
    if (turnsUtf8)
        FKeepBeforeSaving = TKeptBecause::NowInUtf8;
    std::optional<TKept> kept;
    TListFileWritten written;
    const auto endSave = [&] {
        SayKept(kept);
        if (turnsUtf8 && FKeepBeforeSaving)
            FKeepBeforeSaving.reset();
        // The file on disk in the code page is kept: a retry need not keep it again.
        if (kept && kept->Because == TKeptBecause::NowInUtf8)
            FEncoding = encoding;
    };
    try {
        // No save goes through a link that is not followed: the link is kept first, and the list
        // takes its place as a new file. A list deleted since the program last had it is saved
        // anew as it was known, not as the umask would make a new one.
        const TFileKind onDisk = FileKind(ListFilePath);
        std::optional<TFileAttributes> savedAnew;
        if (onDisk == TFileKind::Refused || (onDisk == TFileKind::Missing && FKnown.Kind == TFileKind::Regular))
            savedAnew = KnownAttributes();
        if (onDisk == TFileKind::Refused)
            KeepUnseenVersions(kept);
        written = WriteListFile(
            items, ListFilePath, [&] { KeepUnseenVersions(kept); }, savedAnew, encoding);
    } catch (...) {
        endSave();
        throw;
    }
    // The list is in place: the save is done, and the next one knows the file as written.
    FKnown = written.File;
    if (written.FolderSyncError != 0)
        std::fprintf(
            stderr,
            "%s: %s is saved, but its folder could not be synced (%s), so a power cut may still undo the save\n",
            ProgramName, ListFilePath, std::strerror(written.FolderSyncError));
    endSave();
    FKeepBeforeSaving.reset();
    FEncoding = encoding;
    FUnsaved = false;
}

void TSavedList::KeepUnseenVersions(std::optional<TKept>& kept)
{
    for (int round = 0;; ++round) {
        // Only a regular file is kept, and a link that is not followed: anything else the save
        // itself refuses to replace, and a file that has gone holds nothing left to keep.
        const TFileIdentity onDisk = FileIdentity(ListFilePath);
        const bool refusedLink = onDisk.Kind == TFileKind::Refused;
        if (!refusedLink && (onDisk.Kind != TFileKind::Regular || (!FKeepBeforeSaving && onDisk == FKnown)))
            return;
        if (round == MaxKeepRounds)
            throw FileCreateError(ListFilePath, std::nullopt);
        const TKeptBecause because = FKeepBeforeSaving.value_or(TKeptBecause::ChangedOutside);
        // The backups rotate once per save: a version kept earlier in it was the newest only
        // until this one, which takes its name.
        const std::optional<std::string> replacing = kept ? std::optional(kept->Backup) : std::nullopt;
        std::string backup;
        // Such a link is never copied: it becomes the backup itself, as a link.
        if (refusedLink) {
            backup = PlaceNewestBackup(ListFilePath, replacing);
        } else {
            TKeptCopy copy = KeepBackup(replacing);
            FKnown = copy.File;
            backup = std::move(copy.Backup);
        }
        FKeepBeforeSaving.reset();
        kept = TKept{.Because = kept ? kept->Because : because, .Backup = std::move(backup)};
    }
}

void TSavedList::HoldFolder()
{
    if (IsFolderHeld(ListFolderPath()))
        return;
    // One held before and deleted since is let go of.
    FFolder.reset();
    FFolder.emplace(ListFolderPath());
    // A folder that is not there yet is held by the first load or save that finds it.
    if (!FFolder->Held())
        FFolder.reset();
}

TFileAttributes TSavedList::KnownAttributes() const
{
    const uid_t user = ::geteuid();
    if (FKnown.Kind != TFileKind::Regular)
        return {.Mode = 0600, .Owner = user, .Group = ::getegid()};
    const TFileAttributes& known = FKnown.Attributes;
    // The set-user-ID bit goes with the owner, whom the new file does not keep.
    return {.Mode = known.Owner == user ? known.Mode : known.Mode & ~unsigned{S_ISUID},
            .Owner = user,
            .Group = known.Group};
}

void TSavedList::SayKept(const std::optional<TKept>& kept)
{
    if (kept && FOnBackupKept)
        FOnBackupKept(kept->Because, kept->Backup);
}

bool TSavedList::CanClose() const
{
    if (!FUnsaved)
        return true;
    bool close = false;
    if (FOnCloseUnsaved)
        FOnCloseUnsaved(close);
    return close;
}

namespace {

// The error of a backup that cannot be placed: it names the backup; its fault, the name that
// stopped it.
EFCreateError CannotPlaceBackup(const std::string& at, int error = 0)
{
    return FileCreateError(ListBackupPath(), FaultAt(at, error));
}

// The names of the chain that this user may take, newest first, up to the first free one (or
// all of them, with none free): another user's that this user may not move are left out. Every
// name is looked at, so that what stops the rotation stops it before its first step.
std::vector<std::string> NamesToRotate()
{
    const std::vector<std::string> chain = ListBackupChain();
    std::vector<std::string> names;
    bool freeNameFound = false;
    for (const std::string& name : chain) {
        switch (NameKind(name)) {
        case TNameKind::Free:
            if (!freeNameFound)
                names.push_back(name);
            freeNameFound = true;
            break;
        case TNameKind::Movable:
            if (!freeNameFound)
                names.push_back(name);
            break;
        case TNameKind::Unmovable:
            break;
        case TNameKind::Other:
            throw CannotPlaceBackup(name);
        }
    }
    if (names.empty())
        throw CannotPlaceBackup(chain.back(), EPERM);
    return names;
}

} // namespace

std::string PlaceNewestBackup(const std::string& temporaryName, const std::optional<std::string>& replacing)
{
    if (NameKind(temporaryName) != TNameKind::Movable)
        throw CannotPlaceBackup(temporaryName);
    std::string newest;
    if (replacing) {
        const TNameKind kind = NameKind(*replacing);
        if (kind != TNameKind::Movable && kind != TNameKind::Free)
            throw CannotPlaceBackup(*replacing);
        newest = *replacing;
    } else {
        // The backups before the first free name move on by one, the oldest first; with none
        // free, the oldest is replaced. Each step is one rename, so whatever stops the rotation
        // part way leaves each backup under some name and a free name below, where the next
        // rotation stops.
        const std::vector<std::string> names = NamesToRotate();
        for (std::size_t n = names.size() - 1; n > 0; --n) {
            if (!MoveFile(names[n - 1], names[n]))
                throw CannotPlaceBackup(names[n - 1], errno);
        }
        newest = names.front();
    }
    if (!MoveFile(temporaryName, newest))
        throw CannotPlaceBackup(temporaryName, errno);
    if (!SyncFolder(ListFolderPath()))
        throw CannotPlaceBackup(ListFolderPath(), errno);
    return newest;
}

TKeptCopy KeepBackup(const std::optional<std::string>& replacing)
{
    // The copy waits beside the name it is to take, which is this user's or free: another's
    // there could stop the copy itself.
    const std::string takes = replacing ? *replacing : NamesToRotate().front();
    std::string backup;
    try {
        TFileIdentity file = CopyFile(ListFilePath, takes, [&](const std::string& temporaryName) {
            backup = PlaceNewestBackup(temporaryName, replacing);
        });
        return {.File = std::move(file), .Backup = std::move(backup)};
    } catch (const EFCreateError& error) {
        throw FileCreateError(ListBackupPath(), error.Fault());
    }
}
