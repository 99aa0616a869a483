#pragma once
// The phone list's file: one line per item, each the item's text followed by CR LF; no header, no
// trailer, nothing for the data values. An empty list is an empty file. The text is in the ANSI
// code page, byte for byte as the old platform wrote it, while every item fits it; otherwise, and
// for a file that an editor saved in UTF-8, in UTF-8.

#include "platform/files/FileIdentity.h"
#include "platform/lists/TStrings.h"

#include <string>

class TSaveFileStream;

// The list file, as a DOS path: the one place its name is written. Everything kept beside it is
// named after it: its folder, its backups (ListBackups.h) and its lock file (TListLock.h).
inline constexpr char ListFilePath[] = "c:\\tolmar\\ruvo.dat";
// The folder the list file is kept in: ListFilePath up to its last backslash.
std::string ListFolderPath();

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

// Writes the items as the list file's lines to the new file, in encoding, which holds every
// item (EncodingToWrite): every write but the last is of 4096 bytes or a little less.
// EWriteError when the file cannot be written in full.
void WriteListLines(TSaveFileStream& file, const TStrings& items, TListFileEncoding encoding);

// Replaces the file at path (a DOS path) with the items, as a whole, in EncodingToWrite(items,
// encoding): a new file (TSaveFileStream), its lines (WriteListLines), its commit. When this
// fails, the file is as it was before: EFCreateError when the file cannot be created (or its
// folder no longer is the one it was), EWriteError when it cannot be written in full. Returns
// how the sync of its folder went after the file took its name (TSaveFileStream::Commit).
int WriteListFile(const TStrings& items, const std::string& path,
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
