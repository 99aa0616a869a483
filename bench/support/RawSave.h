#pragma once
// The references' save: the list file's durable protocol written out with raw system calls, as a
// competent programmer would without the platform. A new file beside the old one, the texts each
// followed by CR LF in chunks of at most 4096 bytes cut as the program's writer cuts them, fsync,
// rename over the old file, fsync of the folder. The texts are written byte for byte.

#include <string>
#include <vector>

// Replaces the file at path (a host path in folder) with the texts; whether every step succeeded.
bool DurableWrite(const std::string& folder, const std::string& path, const std::vector<std::string>& texts);
