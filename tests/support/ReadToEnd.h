#pragma once
// What a child process wrote into a pipe, read to its end: the report a test's child sends back.

#include <string>

// Reads the descriptor until the end of what it gives, then closes it.
std::string ReadToEnd(int descriptor);
