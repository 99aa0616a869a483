#pragma once
// The references' plain reading of a list file, as a competent programmer would write it without
// the platform: the file read with read(2) in reads of at most 4096 bytes and split into a
// std::vector<std::string> by the list file's line rules (a line ends at CR LF, CR or LF, keeps
// its first 255 bytes, and the data ends at the first Ctrl-Z or zero byte). It checks nothing
// the program checks beyond that (no line too long, no count of lines).

#include <string>
#include <vector>

// Room is reserved for expectedLines lines from the start: what a caller can know, such as the
// count of the lines that the new ones replace. std::runtime_error when the file cannot be
// opened or read.
std::vector<std::string> ReadLinesPlainly(const std::string& path, std::size_t expectedLines = 0);
