// The form converter's decimal to 80-bit extended conversion: nearest value, and what it refuses.
#include "tools/formconv/DecimalExtended.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

struct KnownValue {
    const char* Text;
    TExtendedBytes Bytes;
};

const KnownValue KnownValues[] = {
    {"0.99", {0xA4, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0xFD, 0xFE, 0x3F}},
    {"1", {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
    {"0.5", {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
    {"-2.5", {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
    {"0.1", {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
    {"0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"-0.0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
    {"99e-2", {0xA4, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0xFD, 0xFE, 0x3F}},
    // 2^64 + 2^0: the 65th bit is a tie, rounded to even (down).
    {"18446744073709551617", {0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0x40}},
    // 2^64 + 3: above the tie, rounded up.
    {"18446744073709551619", {0x02, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0x40}},
};

} // namespace

TEST(DecimalToExtended, GivesTheNearestExtendedValue)
{
    for (const auto& [text, bytes] : KnownValues)
        EXPECT_EQ(DecimalToExtended(text), bytes) << text;
}

// Where the host's long double is the 80-bit format, its correctly rounded conversion is an
// oracle for harder cases: long digit strings, exponents at both ends of the range.
TEST(DecimalToExtended, AgreesWithTheHostsExtendedConversion)
{
    if constexpr (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "long double is not the 80-bit format here";
    for (const char* text : {"3.14159265358979323846264338327950288", "123456789012345678901234567890",
                             "0.000000000000000000000000000001234", "1e4000", "1.18973149535723176502e+4932",
                             "3.3621031431120935063e-4932", "0.9999999999999999999999", "7e-10", "65536.00001"}) {
        long double host = std::strtold(text, nullptr);
        TExtendedBytes hostBytes;
        std::memcpy(hostBytes.data(), &host, hostBytes.size());
        EXPECT_EQ(DecimalToExtended(text), hostBytes) << text;
    }
}

TEST(DecimalToExtended, RefusesWhatIsNotANumberInRange)
{
    for (const char* text : {"", "-", ".", "1.2.3", "1e", "1e+", "0x10", " 1", "1 ", "+1", "1e5000", "1e-5000"})
        EXPECT_EQ(DecimalToExtended(text), std::nullopt) << text;
}
