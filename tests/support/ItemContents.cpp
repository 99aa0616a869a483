// An item list's contents as plain values, for comparing in tests.
#include "tests/support/ItemContents.h"

Pairs Contents(const TStrings& items)
{
    Pairs contents;
    // Text and data are read at the same index, so each pair belongs to one item; an empty list
    // gives an empty vector.
    for (int i = 0; i < items.Count(); ++i)
        contents.emplace_back(items.Strings(i), items.Data(i));
    return contents;
}

std::vector<std::string> Texts(const TStrings& items)
{
    std::vector<std::string> texts;
    for (int i = 0; i < items.Count(); ++i)
        texts.push_back(items.Strings(i));
    return texts;
}

void AddAll(TStrings& items, const Pairs& pairs)
{
    for (const auto& [text, data] : pairs)
        items.Add(text, data);
}

void Fill(TStrings& items, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        items.Add(text);
}

std::string Repeat(std::size_t n, const std::string& text)
{
    std::string repeated;
    repeated.reserve(n * text.size());
    for (std::size_t i = 0; i < n; ++i)
        repeated += text;
    return repeated;
}
