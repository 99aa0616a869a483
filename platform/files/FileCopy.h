#pragma once
// A copy of a file, made as a save is made.

#include "platform/files/FileIdentity.h"

#include <functional>
#include <string>

// Gives a copy, whole and durable under the DOS path of its temporary name beside to, its place
// (by moving it from there); raises an EStreamError when it cannot.
using TPlaceCopy = std::function<void(const std::string& temporaryName)>;

// Copies the regular file named by the DOS path from to the one named by to, replacing to as a
// whole and as a name (TSaveFileStream, TSaveLinks::Replace: a symbolic link named to is
// replaced, never followed); the copy has from's permission bits, owner and group as far as
// GiveAttributes may give them, unless from led to its file through a symbolic link: then the
// copy is this user's own, with mode 0600. The copy is written and made durable under a
// temporary name beside to first; place, when given, then puts it in to's place, else it simply
// replaces to. Returns from as it was when the copy opened it. When any step fails, on either
// side, the error is EFCreateError "Cannot create file <to>", and to is as it was unless only
// making its new name durable failed (or place moved it); the copy is gone unless place moved it.
TFileIdentity CopyFile(const std::string& from, const std::string& to, const TPlaceCopy& place = nullptr);
