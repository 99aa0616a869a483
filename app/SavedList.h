#pragma once
// The list file as the window loads and saves it, with what the last load and the last save
// leave to mind: a list file the program failed to read is never replaced without a copy, and a
// change that could not be saved is not dropped in silence when the window closes. What is said
// to the user goes through the two events, which the window binds to its boxes.

#include "platform/events/TMethodEvent.h"
#include "platform/files/FileKind.h"
#include "platform/lists/TStrings.h"

#include <string>

// Why a save kept the list file as the backup before replacing it.
enum class TKeptBecause {
    LoadFailed, // the last load of the file failed
};

// A save kept the list file, for that reason, as the file named by the DOS path; the save goes on
// once the handler returns.
using TBackupKeptEvent = TMethodEvent<TKeptBecause, const std::string&>;
// The last save failed: the handler sets Close to whether the window may close all the same.
using TCloseUnsavedEvent = TMethodEvent<bool&>;

class TSavedList {
public:
    // Replaces the items with the list file's lines (ReadListFile); any error goes to the
    // caller. When it fails on a file that is there, the next Save keeps that file first.
    void Load(TStrings& items);
    // Load at start-up, where a list file that is not there is a list never saved: the items
    // stay as they are, silently.
    void LoadAtStartUp(TStrings& items);

    // Saves the items as the list file (WriteListFile); any error goes to the caller. After a
    // failed load it first keeps the file as it is on disk as the backup and calls OnBackupKept
    // before writing: when that copy cannot be made, EFCreateError for the backup, and the list
    // file stays.
    void Save(const TStrings& items);

    // Whether the window may close now: at once, unless the last save failed, which leaves a
    // change on screen that the file does not hold; then OnCloseUnsaved decides (without a
    // handler the window stays).
    bool CanClose() const;

    void SetOnBackupKept(TBackupKeptEvent event) { FOnBackupKept = event; }
    void SetOnCloseUnsaved(TCloseUnsavedEvent event) { FOnCloseUnsaved = event; }

private:
    // The load, of a list file of that kind as it was looked at just before.
    void LoadFile(TFileKind kind, TStrings& items);

    // A load of a file that was there failed, and the file has not been kept since.
    bool FKeepBeforeSaving = false;
    // The last save failed, and no load has replaced the list since.
    bool FUnsaved = false;
    TBackupKeptEvent FOnBackupKept;
    TCloseUnsavedEvent FOnCloseUnsaved;
};
