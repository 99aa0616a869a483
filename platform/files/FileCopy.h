#pragma once
// A copy of a file, made as a save is made.

#include <string>

// Copies the regular file named by the DOS path from to the one named by to, replacing to as a
// whole (TSaveFileStream); the copy has from's permission bits. When any step fails, on either
// side, the error is EFCreateError "Cannot create file <to>", and to is as it was unless only
// making its new name durable failed.
void CopyFile(const std::string& from, const std::string& to);
