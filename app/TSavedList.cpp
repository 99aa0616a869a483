#include "app/TSavedList.h"

#include "app/CommandLine.h"
#include "app/ListBackups.h"
#include "app/ListFile.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileKind.h"
#include "platform/files/HeldFolder.h"
#include "platform/files/LinkChain.h"
#include "platform/files/TSaveFileStream.h"

#include <cstdio>
#include <cstring>
#include <utility>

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
    TFileIdentity written;
    int folderSyncError = 0;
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
        // The new file, whole and durable beside the list file, which is still as it was.
        TSaveFileStream file(ListFilePath, TSaveLinks::Follow, savedAnew);
        WriteListLines(file, items, encoding);
        file.Stage();
        // The last look, then the replacement.
        KeepUnseenVersions(kept);
        folderSyncError = file.Commit();
        written = file.Written();
    } catch (...) {
        endSave();
        throw;
    }
    // The list is in place: the save is done, and the next one knows the file as written.
    FKnown = written;
    if (folderSyncError != 0)
        std::fprintf(
            stderr,
            "%s: %s is saved, but its folder could not be synced (%s), so a power cut may still undo the save\n",
            ProgramName, ListFilePath, std::strerror(folderSyncError));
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

bool TSavedList::AskWhetherToClose()
{
    if (!FUnsaved)
        return true;
    bool close = false;
    if (FOnCloseUnsaved)
        FOnCloseUnsaved(close);
    return close;
}
