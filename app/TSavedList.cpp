#include "app/TSavedList.h"

#include "app/CommandLine.h"
#include "app/ListFile.h"
#include "platform/files/FileCopy.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileKind.h"
#include "platform/files/FileMove.h"
#include "platform/files/LinkChain.h"

#include <cerrno>
#include <cstdio>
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
    LoadFile(FileIdentity(ListFilePath), items);
}

void TSavedList::LoadAtStartUp(TStrings& items)
{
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
    const TListFileEncoding encoding = EncodingToWrite(items, FEncoding);
    // A file in the code page that this save turns into UTF-8 is kept as it was, unless it is
    // kept for a reason of its load's already; one that appeared where there was none is a
    // change outside. Only for this save: a list that fits again the next time, after this save
    // failed before it kept the file, is written in the code page again.
    const bool turnsUtf8 = FEncoding != encoding && FKnown.Kind == TFileKind::Regular && !FKeepBeforeSaving;
    if (turnsUtf8)
        FKeepBeforeSaving = TKeptBecause::NowInUtf8;
    std::optional<TKeptBecause> kept;
    const auto endSave = [&] {
        SayKept(kept);
        if (turnsUtf8 && FKeepBeforeSaving)
            FKeepBeforeSaving.reset();
        // The file on disk in the code page is kept: a retry need not keep it again.
        if (kept == TKeptBecause::NowInUtf8)
            FEncoding = encoding;
    };
    try {
        // No save goes through a link that is not followed: the link is kept first, and the list
        // takes its place as a new file.
        std::optional<TFileAttributes> inPlaceOfLink;
        if (FileKind(ListFilePath) == TFileKind::Refused) {
            inPlaceOfLink = AttributesInPlaceOfLink();
            KeepUnseenVersions(kept);
        }
        FKnown = WriteListFile(
            items, ListFilePath, [&] { KeepUnseenVersions(kept); }, inPlaceOfLink, encoding);
    } catch (...) {
        endSave();
        throw;
    }
    endSave();
    FKeepBeforeSaving.reset();
    FEncoding = encoding;
    FUnsaved = false;
}

void TSavedList::KeepUnseenVersions(std::optional<TKeptBecause>& kept)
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
        // Such a link is never copied: it becomes the backup itself, as a link.
        if (refusedLink)
            PlaceNewestBackup(ListFilePath);
        else
            FKnown = KeepBackup();
        FKeepBeforeSaving.reset();
        kept = kept.value_or(because);
    }
}

TFileAttributes TSavedList::AttributesInPlaceOfLink() const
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

void TSavedList::SayKept(const std::optional<TKeptBecause>& kept)
{
    if (kept && FOnBackupKept)
        FOnBackupKept(*kept, ListBackupPath());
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

void PlaceNewestBackup(const std::string& temporaryName)
{
    // The error names the backup; its fault, the name that stopped the rotation.
    const auto cannotCreate = [](const std::string& at, int error = 0) {
        return FileCreateError(ListBackupPath(), FaultAt(at, error));
    };
    // The backups, newest first.
    std::vector<std::string> chain{ListBackupPath()};
    for (int n = 1; n <= ListOlderBackups; ++n)
        chain.push_back(ListOlderBackupPath(n));
    // Every name is looked at before anything moves, so that what stops the rotation stops it
    // before its first step.
    if (NameKind(temporaryName) != TNameKind::Movable)
        throw cannotCreate(temporaryName);
    std::size_t firstFree = chain.size() - 1;
    for (std::size_t n = chain.size(); n-- > 0;) {
        switch (NameKind(chain[n])) {
        case TNameKind::Free:
            firstFree = n;
            break;
        case TNameKind::Movable:
            break;
        case TNameKind::Other:
            throw cannotCreate(chain[n]);
        }
    }
    // The backups before the first free name move on by one, the oldest first; with none free,
    // the oldest is replaced. Each step is one rename, so whatever stops the rotation part way
    // leaves each backup under some name and a free name below, where the next rotation stops.
    for (std::size_t n = firstFree; n > 0; --n) {
        if (!MoveFile(chain[n - 1], chain[n]))
            throw cannotCreate(chain[n - 1], errno);
    }
    if (!MoveFile(temporaryName, ListBackupPath()))
        throw cannotCreate(temporaryName, errno);
    if (!SyncFolder(ListFolderPath()))
        throw cannotCreate(ListFolderPath(), errno);
}

TFileIdentity KeepBackup()
{
    return CopyFile(ListFilePath, ListBackupPath(), PlaceNewestBackup);
}
