#pragma once
// The phone list's file: one line per item, each the item's text followed by CR LF; no header, no
// trailer, nothing for the data values. An empty list is an empty file. The text is in the ANSI
// code page, byte for byte as the old platform wrote it, while every item fits it; otherwise, and
// for a file that an editor saved in UTF-8, in UTF-8.

#include "platform/files/FileIdentity.h"
#include "platform/lists/TStrings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The list file, as a DOS path: the one place its name is written. Everything kept beside it is
// named after it: its folder, its backups and its lock file (TListLock.h).
inline constexpr char ListFilePath[] = "c:\\tolmar\\ruvo.dat";
// The folder the list file is kept in: ListFilePath up to its last backslash.
std::string ListFolderPath();
// Where a list file is kept before it is replaced when the program could not read all of it or
// someone else changed it: the latest backup as ListBackupPath, the nine before it as
// ListOlderBackupPath(1) (the one just before) to ListOlderBackupPath(9). Each is the list file
// with another extension: "bak" for the latest, "b01" to "b09" for the older ones.
std::string ListBackupPath();
inline constexpr int ListOlderBackups = 9;
// For n from 1 to ListOlderBackups.
std::string ListOlderBackupPath(int n);
// The backups' DOS paths, newest first: ListBackupPath, then ListOlderBackupPath(1) to (9).
std::vector<std::string> ListBackupChain();
// Removes what copies of the list file, interrupted while they waited beside a backup's name for
// it, left under a name of their own (RemoveInterruptedSaves, TSaveFileStream.h). Call it only
// while no save of the list can be under way.
void RemoveInterruptedBackups();

// The characters that the list file cannot keep in an entry: a line break would end the entry's
// line, Ctrl-Z (U+001A) and the zero character the list's data on the next load. Each comes with
// what a notice calls it.
struct TUnkeptCharacter {
    char32_t Character;
    const char* Name;
};
inline constexpr TUnkeptCharacter ListFileCannotKeep[] = {
    {U'\r', "a line break"},
    {U'\n', "a line break"},
    {U'\x1A', "the Ctrl+Z character (U+001A)"},
    {U'\0', "a zero character"},
};
// The characters that other programs take for line ends, which the entry field refuses as well,
// so that no entry typed breaks a line elsewhere; a file that holds them keeps them in its entries.
inline constexpr char32_t OtherLineEnds[] = {U'\u0085', U'\u2028', U'\u2029'};
// Whether the entry field lets an entry hold the character: any but those above.
bool EntryCanHold(char32_t character);

// How a list file's text is kept: in the code page, each byte a character (the five bytes it
// leaves undefined the C1 control characters of the same value); or in UTF-8, with a byte order
// mark at the file's start or without one.
enum class TListFileEncoding {
    Windows1252,
    Utf8,
    Utf8WithMark,
};
// How the items are written to a file kept in encoding: in that encoding, unless it is the code
// page and an item holds a character the code page has not; then in UTF-8 without a mark.
TListFileEncoding EncodingToWrite(const TStrings& items, TListFileEncoding encoding);

// What a write of the list file made: the file as it was written, and how the sync of its folder
// went after the file took its name (0, or the system's error: the file is in place all the
// same, but may not survive a power cut).
struct TListFileWritten {
    TFileIdentity File;
    int FolderSyncError = 0;
};

// Replaces the file at path (a DOS path) with the items, as a whole, in EncodingToWrite(items,
// encoding), and says what it wrote: when this fails, the file is as it was before. Every write
// but the last is of 4096 bytes or a little less. EFCreateError when the file cannot be created
// (or its folder no longer is the one it was, TSaveFileStream), EWriteError when it cannot be
// written in full. lastLook, when given, is called once the new file is whole and durable, right
// before it replaces the file; what it raises ends the write, the file as it was. attributes,
// when given, are the new file's (TSaveFileStream).
TListFileWritten WriteListFile(const TStrings& items, const std::string& path,
                               const std::function<void()>& lastLook = nullptr,
                               const std::optional<TFileAttributes>& attributes = std::nullopt,
                               TListFileEncoding encoding = TListFileEncoding::Windows1252);

// What a load found besides the lines.
struct TListFileRead {
    TFileIdentity File; // the file as it was when it was opened
    // Bytes of the file are in no item: what follows a zero byte or a Ctrl-Z (a single Ctrl-Z as
    // the file's last byte, as DOS programs ended their text files, leaves nothing out; a zero
    // byte is itself left out), or the rest of a line longer than an item holds.
    bool LeftSomethingOut = false;
    // How the file was read, and so how a save keeps it.
    TListFileEncoding Encoding = TListFileEncoding::Windows1252;
};

// Replaces the items with the lines of the file at path (a DOS path), each with data value 0,
// and says what else it found. A line ends at CR LF, CR or LF; a line keeps its first 255
// characters; the data ends at the end of the file or at the first Ctrl-Z or zero byte. The data
// is read as UTF-8 when it is well-formed UTF-8 that holds a character beyond ASCII, or when it
// begins with a UTF-8 byte order mark, which is in no item, and what follows is well-formed
// UTF-8. Otherwise each byte is a character of the code page, the mark's too. When this
// fails the items are as they were: EFOpenError when the file cannot be opened (or is no regular
// file), EReadError when it cannot be read, EStreamError "Line too long" for a line whose bytes
// do not fit the 4096-byte reading window with its line end (however it reads), EOutOfResources
// when the file has more lines than a list holds.
TListFileRead ReadListFile(TStrings& items, const std::string& path);
