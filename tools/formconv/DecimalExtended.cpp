/*
 * Converts decimal text to the ten bytes of an 80-bit extended value, rounding just once.
 * DecimalToExtended reads the digits into a BigNat and the point and exponent into a power of ten,
 * which gives an exact fraction of two integers. It scales that fraction by a power of two,
 * divides it bit by bit into a 64-bit significand, rounds by the remainder and packs the result.
 * Text that is not a number, or is out of range, gives nullopt.
 */
#include "tools/formconv/DecimalExtended.h"

#include <algorithm>
#include <cctype>
#include <compare>
#include <cstdint>
#include <vector>

namespace {

// An unsigned integer of any size, in 32-bit limbs, lowest first, with no leading zero limb.
class BigNat {
public:
    // Zero has no limbs at all, which IsZero and the comparison rely on.
    explicit BigNat(std::uint32_t value = 0)
    {
        if (value)
            FLimbs.push_back(value);
    }

    bool IsZero() const { return FLimbs.empty(); }

    int BitLength() const
    {
        if (FLimbs.empty())
            return 0;
        int bits = 32 * static_cast<int>(FLimbs.size() - 1);
        for (std::uint32_t top = FLimbs.back(); top; top >>= 1)
            ++bits;
        return bits;
    }

    // this = this * factor + addend
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : FLimbs) {
            // This cannot overflow: the largest limb times the largest factor plus the largest
            // carry is still below 2^64.
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry)
            FLimbs.push_back(static_cast<std::uint32_t>(carry));
        Trim();
    }

    // Multiplies by 2^bits, for bits >= 0: whole zero limbs go in at the low end, then the rest is
    // shifted within limbs.
    BigNat Shifted(int bits) const
    {
        if (IsZero() || bits == 0)
            return *this;
        BigNat result;
        result.FLimbs.assign(static_cast<std::size_t>(bits / 32), 0);
        const int inLimb = bits % 32;
        std::uint32_t carry = 0;
        for (const std::uint32_t limb : FLimbs) {
            // A multiple of 32 is handled apart, since shifting a 32-bit limb by 32 is undefined.
            result.FLimbs.push_back(inLimb ? (limb << inLimb) | carry : limb);
            carry = inLimb ? limb >> (32 - inLimb) : 0;
        }
        if (carry)
            result.FLimbs.push_back(carry);
        return result;
    }

    friend std::strong_ordering operator<=>(const BigNat& a, const BigNat& b)
    {
        // More limbs mean a larger number only because Trim leaves no leading zero limb.
        if (a.FLimbs.size() != b.FLimbs.size())
            return a.FLimbs.size() <=> b.FLimbs.size();
        return std::lexicographical_compare_three_way(a.FLimbs.rbegin(), a.FLimbs.rend(), b.FLimbs.rbegin(),
                                                      b.FLimbs.rend());
    }

    // this -= other, with other <= this
    void Subtract(const BigNat& other)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < FLimbs.size(); ++i) {
            std::int64_t difference =
                std::int64_t{FLimbs[i]} - borrow - (i < other.FLimbs.size() ? other.FLimbs[i] : 0);
            // A negative difference borrows 2^32 from the next limb: in 2^32 - 1 the low limb
            // becomes 0xFFFFFFFF and the high one 0, which Trim drops.
            borrow = difference < 0;
            FLimbs[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        Trim();
    }

private:
    void Trim()
    {
        while (!FLimbs.empty() && FLimbs.back() == 0)
            FLimbs.pop_back();
    }

    std::vector<std::uint32_t> FLimbs;
};

BigNat PowerOfTen(int exponent)
{
    BigNat power(1);
    for (int i = 0; i < exponent; ++i)
        power.MultiplyAdd(10, 0);
    return power;
}

// Beyond this, a decimal exponent leaves the format's range whatever the digits are.
constexpr int MaxDecimalExponent = 6000;

} // namespace

std::optional<TExtendedBytes> DecimalToExtended(std::string_view text)
{
    std::size_t at = 0;
    const auto digitAt = [&](std::size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
    };

    const bool negative = at < text.size() && text[at] == '-';
    if (negative)
        ++at;
    BigNat digits;
    int decimalExponent = 0;
    int digitCount = 0;
    for (; digitAt(at); ++at, ++digitCount)
        digits.MultiplyAdd(10, static_cast<std::uint32_t>(text[at] - '0'));
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Each digit after the point lowers the exponent by one: "0.99" becomes 99 with exponent
        // -2.
        for (; digitAt(at); ++at, ++digitCount, --decimalExponent)
            digits.MultiplyAdd(10, static_cast<std::uint32_t>(text[at] - '0'));
    }
    if (digitCount == 0)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        if (!digitAt(at))
            return std::nullopt;
        int exponent = 0;
        // The cap keeps a long exponent from overflowing int, while its remaining digits are still
        // consumed.
        for (; digitAt(at); ++at)
            exponent = std::min(exponent * 10 + (text[at] - '0'), 10 * MaxDecimalExponent);
        decimalExponent += negativeExponent ? -exponent : exponent;
    }
    if (at != text.size())
        return std::nullopt;

    TExtendedBytes bytes{};
    // Zero is settled before the range check, so "0e99999" is zero and not refused; only the sign
    // bit can be set.
    if (digits.IsZero()) {
        bytes[9] = negative ? 0x80 : 0;
        return bytes;
    }
    // digitCount widens the lower limit because many digits can make up for a small exponent. The
    // check also bounds the loops that multiply by ten.
    if (decimalExponent > MaxDecimalExponent || decimalExponent < -MaxDecimalExponent - digitCount)
        return std::nullopt;

    // value = numerator / denominator; find k with 2^63 <= numerator * 2^k / denominator < 2^64,
    // so that the quotient is the 64-bit significand and value = significand * 2^-k.
    BigNat numerator = digits;
    for (int i = 0; i < decimalExponent; ++i)
        numerator.MultiplyAdd(10, 0);
    const BigNat denominator = PowerOfTen(decimalExponent < 0 ? -decimalExponent : 0);
    // The bit lengths put the quotient between 2^63 and 2^65, so this k is right or one too high.
    // For "1" it is 64, the quotient would be 2^64, and k drops to 63.
    int k = 64 - (numerator.BitLength() - denominator.BitLength());

    std::uint64_t significand = 0;
    BigNat remainder;
    BigNat divisor;
    for (;;) {
        // A negative k scales the denominator instead, so that no bits of the numerator are lost.
        remainder = k >= 0 ? numerator.Shifted(k) : numerator;
        divisor = k < 0 ? denominator.Shifted(-k) : denominator;
        if (remainder >= divisor.Shifted(64)) {
            --k; // the quotient would need 65 bits
            continue;
        }
        significand = 0;
        // Long division in binary, highest bit first; it ends with remainder < divisor, which the
        // rounding needs.
        for (int bit = 63; bit >= 0; --bit) {
            const BigNat part = divisor.Shifted(bit);
            if (remainder >= part) {
                remainder.Subtract(part);
                significand |= std::uint64_t{1} << bit;
            }
        }
        if (significand >> 63)
            break;
        ++k; // the quotient has fewer than 64 bits
    }

    // Round to nearest, ties to even.
    const auto half = remainder.Shifted(1) <=> divisor;
    // 2^64 + 1 and 2^64 + 3 both leave remainder 1 of divisor 2, a tie: the significand 2^63 is
    // even and stays, while 2^63 + 1 is odd and goes up to 2^63 + 2.
    if (half > 0 || (half == 0 && (significand & 1))) {
        // Rounding up all ones wraps to 0; the true result 2^64 is written as 2^63 with k one
        // less.
        if (++significand == 0) {
            significand = std::uint64_t{1} << 63;
            --k;
        }
    }

    // The significand's top bit stands for 2^(63 - k). For 0.5, k is 64, which gives 16382, or
    // 0x3FFE.
    const int biasedExponent = 63 - k + 16383;
    // Stored exponent 0 belongs to zero and denormals, 0x7FFF to infinities and NaNs, so values
    // that would need either are refused.
    if (biasedExponent < 1 || biasedExponent > 0x7FFE)
        return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    bytes[8] = static_cast<std::uint8_t>(biasedExponent);
    // The top byte holds the sign above the exponent's upper seven bits.
    bytes[9] = static_cast<std::uint8_t>((biasedExponent >> 8) | (negative ? 0x80 : 0));
    return bytes;
}
