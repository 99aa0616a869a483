#pragma once
// The list file as the window loads and saves it, with what the last load and the last save
// leave to mind. No list file is replaced unseen: one the program could not read in full, and
// one that someone else changed since the program last read or wrote it, is kept as the backup
// first. A change that could not be saved is not dropped in silence when the window closes. What
// is said to the user goes through the two events, which the window binds to its boxes.

#include "app/ListFile.h"
#include "platform/events/TMethodEvent.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/HeldFolder.h"
#include "platform/lists/TStrings.h"

#include <optional>
#include <string>

// Why a save kept the list file as the backup before replacing it.
enum class TKeptBecause {
    LoadFailed,     // the last load of the file failed
    LoadLeftOut,    // the last load left out some of the file (TListFileRead)
    NowInUtf8,      // the save writes in UTF-8 a file that was in the code page (ListFile.h)
    ChangedOutside, // the file changed, or appeared, since the program last read or wrote it
};

// A save kept the list file, for that reason, as the file named by the DOS path (the newest
// backup); called once the save is over, whether it succeeded or failed.
using TBackupKeptEvent = TMethodEvent<TKeptBecause, const std::string&>;
// The last save failed: the handler sets Close to whether the window may close all the same.
using TCloseUnsavedEvent = TMethodEvent<bool&>;

class TSavedList {
public:
    // Replaces the items with the list file's lines (ReadListFile); any error goes to the
    // caller. When it fails on a file that is there or leaves some of it out, the next Save keeps
    // that file first. The file's encoding is the one the saves keep.
    void Load(TStrings& items);
    // Load at start-up, where a list file that is not there is a list never saved: the items
    // stay as they are, silently.
    void LoadAtStartUp(TStrings& items);

    // Saves the items as the list file, in the encoding of the file as the program last read or
    // wrote it (the code page while there was none), unless that cannot hold them
    // (EncodingToWrite); any error goes to the caller. In order:
    // 1. The list's folder is the one held (HeldFolder.h): once it is replaced, the save fails
    //    with EFCreateError for the list file, and nothing is written.
    // 2. A symbolic link there that is not followed (LinkChain.h) is never read: it is kept as
    //    the backup itself, by rename, here and at any look that finds one, and the list takes
    //    its place as a new file. A list file deleted since is saved anew as it was known
    //    (KnownAttributes).
    // 3. The new file is written (WriteListLines) and made durable beside the list file
    //    (TSaveFileStream::Stage); the list file is untouched.
    // 4. The last look (KeepUnseenVersions): a file in the code page that the save turns into
    //    UTF-8 (NowInUtf8), one that the last load failed on or left something out of, and one
    //    that is no longer the one the program last read, wrote or kept, is kept as the backup
    //    (KeepBackup), and the save looks again. Only the first version kept rotates the
    //    backups; each later one of the same save replaces it, so that a file that keeps
    //    changing costs one older backup per save. When it has changed once more after three
    //    such rounds, the save fails with EFCreateError for the list file, which stays as it is.
    //    When the backup cannot be made: EFCreateError for the backup, and the list file stays.
    // 5. The new file takes the list file's place (TSaveFileStream::Commit). The save is then
    //    done, even when the sync of the folder after it failed: that is said on standard error.
    // OnBackupKept comes last, whether the save succeeded or not, when it kept a version; nothing
    // is asked between the last look and the replacement.
    void Save(const TStrings& items);

    // Whether the last save failed, leaving a change on screen that the file does not hold (no
    // load has replaced the list since).
    bool LastSaveFailed() const { return FUnsaved; }

    // Whether the window may close now: at once, unless the last save failed, which leaves a
    // change on screen that the file does not hold; then it asks OnCloseUnsaved, which decides
    // (without a handler the window stays).
    bool AskWhetherToClose();

    void SetOnBackupKept(TBackupKeptEvent event) { FOnBackupKept = event; }
    void SetOnCloseUnsaved(TCloseUnsavedEvent event) { FOnCloseUnsaved = event; }

private:
    // What a save kept: why it kept the first version, and the backup (a DOS path) that holds the
    // latest.
    struct TKept {
        TKeptBecause Because;
        std::string Backup;
    };

    // The load, of a list file as it was looked at just before.
    void LoadFile(const TFileIdentity& file, TStrings& items);
    // The save's last look at the list file before replacing it: keeps every version there that
    // the program has not read, written or kept (KeepBackup, or PlaceNewestBackup for a link that
    // is not followed), and sets kept to why it kept the first and where the latest went. The
    // first version the save keeps is the newest backup; a later one replaces that backup.
    void KeepUnseenVersions(std::optional<TKept>& kept);
    // Holds the list's folder (HeldFolder.h), unless it is held already or is not there yet.
    void HoldFolder();
    // What a list saved anew, in place of a link that is not followed or of a list deleted since,
    // is given: the mode and group of the list as the program last read or wrote it (mode 0600
    // without one), as the user's own.
    TFileAttributes KnownAttributes() const;
    // Calls OnBackupKept when a version was kept: why, and where.
    void SayKept(const std::optional<TKept>& kept);

    // What the next save keeps first, whatever the file on disk: nothing, or the file that the
    // last load failed on or left something out of (LoadFailed, LoadLeftOut); during a save that
    // turns a file in the code page into UTF-8, that file (NowInUtf8).
    std::optional<TKeptBecause> FKeepBeforeSaving;
    // The list file's encoding as the program last read or wrote it.
    TListFileEncoding FEncoding = TListFileEncoding::Windows1252;
    // The list file as the program last read, wrote or kept it; not there, until it has looked.
    TFileIdentity FKnown;
    // The last save failed, and no load has replaced the list since.
    bool FUnsaved = false;
    // The list's folder, held from the first load or save that finds it, unless another holder
    // (the program's lock, TListLock.h) holds it already.
    std::optional<THeldFolder> FFolder;
    TBackupKeptEvent FOnBackupKept;
    TCloseUnsavedEvent FOnCloseUnsaved;
};
