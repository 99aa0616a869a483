#pragma once
// A file moved to another name, as names go: a symbolic link is moved itself, never followed.

#include <string>

// Gives the regular file or symbolic link named by the DOS path from the name to (a DOS path in
// the same folder or another one on the same file system), in one step: a file or link named to
// is replaced, what a link leads to is never touched. True when it was moved or from is not
// there; false when from is anything else, or it cannot be moved.
bool MoveFile(const std::string& from, const std::string& to);
