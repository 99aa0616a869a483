#include "app/SavedList.h"

#include "app/ListFile.h"
#include "platform/files/FileCopy.h"
#include "platform/files/FileKind.h"

void TSavedList::Load(TStrings& items)
{
    LoadFile(FileKind(ListFilePath), items);
}

void TSavedList::LoadAtStartUp(TStrings& items)
{
    if (const TFileKind kind = FileKind(ListFilePath); kind != TFileKind::Missing)
        LoadFile(kind, items);
}

void TSavedList::LoadFile(TFileKind kind, TStrings& items)
{
    // Set before the load, so that it stays set when the load fails.
    if (kind == TFileKind::Regular)
        FKeepBeforeSaving = true;
    ReadListFile(items, ListFilePath);
    FKeepBeforeSaving = false;
    FUnsaved = false;
}

void TSavedList::Save(const TStrings& items)
{
    // Set before the save, so that it stays set when the save fails.
    FUnsaved = true;
    // Only a regular file is kept: anything else the save itself refuses to replace, and a file
    // that has gone holds nothing left to keep.
    if (FKeepBeforeSaving && FileKind(ListFilePath) == TFileKind::Regular) {
        CopyFile(ListFilePath, ListBackupPath);
        FKeepBeforeSaving = false;
        if (FOnBackupKept)
            FOnBackupKept(TKeptBecause::LoadFailed, ListBackupPath);
    }
    WriteListFile(items, ListFilePath);
    FKeepBeforeSaving = false;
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
