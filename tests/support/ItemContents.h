#pragma once
// An item list's contents as plain values, for comparing in tests.

#include "platform/lists/TStrings.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<std::string, std::int32_t>>;

// Every (text, data) pair in order.
Pairs Contents(const TStrings& items);
// Every text in order.
std::vector<std::string> Texts(const TStrings& items);
// Appends every pair in order.
void AddAll(TStrings& items, const Pairs& pairs);
// Appends every text in order.
void Fill(TStrings& items, const std::vector<std::string>& texts);
// The text n times over, as an item text of many characters is made: Repeat(255, "\u0141").
std::string Repeat(std::size_t n, const std::string& text);
