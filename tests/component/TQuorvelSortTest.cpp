#include "TQuorvel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> Texts(const TStrings& items)
{
    std::vector<std::string> texts;
    for (int i = 0; i < items.Count(); ++i)
        texts.push_back(items.Strings(i));
    return texts;
}

} // namespace

TEST(TQuorvelSort, EmptyEventSortsAscendingByLocaleComparison)
{
    TQuorvel quorvel(nullptr);
    for (const char* text : {"beta", "Alpha", "alpha", "gamma"})
        quorvel.Items().Add(text);
    quorvel.SetOnCompare({});
    EXPECT_EQ(Texts(quorvel.Items()), (std::vector<std::string>{"alpha", "Alpha", "beta", "gamma"}));
    EXPECT_FALSE(quorvel.Sorted());
}
