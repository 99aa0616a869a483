#pragma once
// The list file as the window loads and saves it, with what the last load and the last save
// leave to mind. No list file is replaced unseen: one the program could not read in full, and
// one that someone else changed since the program last read or wrote it, is kept as the backup
// first. A change that could not be saved is not dropped in silence when the window closes. What
// is said to the user goes through the two events, which the window binds to its boxes.

#include "platform/events/TMethodEvent.h"
#include "platform/files/FileIdentity.h"
#include "platform/lists/TStrings.h"

#include <optional>
#include <string>

// Why a save kept the list file as the backup before replacing it.
enum class TKeptBecause {
    LoadFailed,     // the last load of the file failed
    LoadLeftOut,    // the last load left out some of the file (TListFileRead)
    LoadFromUtf8,   // the last load read the file as UTF-8, which the save does not write
    ChangedOutside, // the file changed, or appeared, since the program last read or wrote it
};

// A save kept the list file, for that reason, as the file named by the DOS path; the save goes on
// once the handler returns.
using TBackupKeptEvent = TMethodEvent<TKeptBecause, const std::string&>;
// The last save failed: the handler sets Close to whether the window may close all the same.
using TCloseUnsavedEvent = TMethodEvent<bool&>;

class TSavedList {
public:
    // Replaces the items with the list file's lines (ReadListFile); any error goes to the
    // caller. When it fails on a file that is there, leaves some of it out or reads it as UTF-8,
    // the next Save keeps that file first.
    void Load(TStrings& items);
    // Load at start-up, where a list file that is not there is a list never saved: the items
    // stay as they are, silently.
    void LoadAtStartUp(TStrings& items);

    // Saves the items as the list file (WriteListFile); any error goes to the caller. First,
    // after a load that failed or left something out, or when the file on disk is no longer the
    // one the program last read or wrote, it keeps the file as it is on disk as the backup (the
    // backups before it moved on by one, KeepBackup) and calls OnBackupKept before writing. When
    // the backup cannot be made: EFCreateError for the backup, and the list file stays. A list
    // file deleted in the meantime is simply saved anew.
    void Save(const TStrings& items);

    // Whether the window may close now: at once, unless the last save failed, which leaves a
    // change on screen that the file does not hold; then OnCloseUnsaved decides (without a
    // handler the window stays).
    bool CanClose() const;

    void SetOnBackupKept(TBackupKeptEvent event) { FOnBackupKept = event; }
    void SetOnCloseUnsaved(TCloseUnsavedEvent event) { FOnCloseUnsaved = event; }

private:
    // The load, of a list file as it was looked at just before.
    void LoadFile(const TFileIdentity& file, TStrings& items);

    // What the next save keeps first, whatever the file on disk: nothing, or the file that the
    // last load failed on, left something out of or read as UTF-8 (LoadFailed, LoadLeftOut,
    // LoadFromUtf8).
    std::optional<TKeptBecause> FKeepBeforeSaving;
    // The list file as the program last read, wrote or kept it; not there, until it has looked.
    TFileIdentity FKnown;
    // The last save failed, and no load has replaced the list since.
    bool FUnsaved = false;
    TBackupKeptEvent FOnBackupKept;
    TCloseUnsavedEvent FOnCloseUnsaved;
};

// Keeps the list file as it is on disk as the backup: the older backups move on by one name
// (ListOlderBackupPath), the one in the ninth dropped, the latest becomes the first of them, and
// the list file is copied to ListBackupPath. Returns the list file as it was copied.
// EFCreateError for ListBackupPath when any step fails; the list file is never touched.
TFileIdentity KeepBackup();
