#pragma once
// What a DOS path names on the host, as the file streams see it: only a regular file (or a
// symbolic link to one, through links that are followed, LinkChain.h) is ever read or replaced
// by them.

#include <string>

enum class TFileKind {
    Missing, // certainly not there: the folders on its way can be searched and hold no such name
    Regular, // a regular file, or a symbolic link that leads to one
    Refused, // a symbolic link that is not followed, or one that leads to such a link on its way
    Other,   // a folder, FIFO, device or socket; or no path on a mapped drive; or it cannot be told
};

// What the file named by its DOS path is. A symbolic link that leads nowhere counts as Missing,
// as opening it finds no file and saving it creates one.
TFileKind FileKind(const std::string& fileName);
