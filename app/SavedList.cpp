#include "app/SavedList.h"

#include "app/CommandLine.h"
#include "app/ListFile.h"
#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/FileCopy.h"
#include "platform/files/FileMove.h"
#include "platform/files/LinkChain.h"

#include <cstdio>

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
    FKnown = read.File;
    FUnsaved = false;
}

void TSavedList::Save(const TStrings& items)
{
    // Set before the save, so that it stays set when the save fails.
    FUnsaved = true;
    // Only a regular file is kept: anything else the save itself refuses to replace, and a file
    // that has gone holds nothing left to keep.
    const TFileIdentity onDisk = FileIdentity(ListFilePath);
    if (onDisk.Kind == TFileKind::Regular && (FKeepBeforeSaving || onDisk != FKnown)) {
        const TKeptBecause because = FKeepBeforeSaving.value_or(TKeptBecause::ChangedOutside);
        FKnown = KeepBackup();
        FKeepBeforeSaving.reset();
        if (FOnBackupKept)
            FOnBackupKept(because, ListBackupPath);
    }
    FKnown = WriteListFile(items, ListFilePath);
    FKeepBeforeSaving.reset();
    FUnsaved = false;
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

TFileIdentity KeepBackup()
{
    const auto cannotCreate = [] { return EFCreateError(FmtLoadStr(SFCreateError, ListBackupPath)); };
    for (int n = ListOlderBackups - 1; n >= 1; --n) {
        if (!MoveFile(ListOlderBackupPath(n), ListOlderBackupPath(n + 1)))
            throw cannotCreate();
    }
    if (!MoveFile(ListBackupPath, ListOlderBackupPath(1)))
        throw cannotCreate();
    return CopyFile(ListFilePath, ListBackupPath);
}
