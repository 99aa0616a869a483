#pragma once
// What the sorting list box's binary insertion may cost, for the tests and the benchmarks alike.
// Header only and free of any test framework.

#include <bit>
#include <cmath>
#include <cstddef>

// The most comparisons a binary insertion of n items makes: placing an item among k >= 1
// placed ones costs at most floor(log2 k) + 1.
inline long BinarySearchBound(std::size_t n)
{
    long bound = 0;
    for (std::size_t placed = 1; placed < n; ++placed)
        bound += std::bit_width(placed);
    return bound;
}

// log2(n!): the fewest comparisons any comparison sort needs on average.
inline double Log2Factorial(std::size_t n)
{
    return std::lgamma(static_cast<double>(n) + 1.0) / std::log(2.0);
}
