/*
 * Checks the number writers against printf in the C locale: exponent and fixed forms at several
 * precisions and an upper-case exponent, and right-aligned integers; each writer's result marks
 * the end of the text it wrote into the buffer.
 */
#include "model/c_number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Floats to compare with printf: special values, powers of ten and their neighbours (where
// rounding to 7 digits carries), and random bit patterns over the whole range.
std::vector<float> sample_floats()
{
    // Signed zeros, NaNs of both signs, infinities, the smallest subnormal and normal, and both
    // extremes cover the special spellings and the widest exponents.
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -0.5f, 0.1f, 9.9999995f, 9.9999996f, 99999.995f,
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
    for (float power = 1e-38f; power < 1e38f; power *= 10.0f) {
        values.push_back(power);
        // The float just below each power and the negative of the float just above it, the values
        // whose digits may round across the power.
        values.push_back(std::nextafter(power, 0.0f));
        values.push_back(-std::nextafter(power, std::numeric_limits<float>::infinity()));
    }
    // A fixed seed gives the same 200,000 random bit patterns in every run, so a failure
    // reproduces.
    std::mt19937 random(12345);
    for (int k = 0; k < 200000; ++k) {
        values.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
    }
    return values;
}

std::string printed(const char* format, float value)
{
    char text[128];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

TEST(CNumberText, SameTextAsPrintfInTheCLocale)
{
    for (float value : sample_floats()) {
        char text[kMaxNumberTextLength];
        // On a mismatch the bit pattern is printed, so the failing float can be rebuilt exactly.
        ASSERT_EQ(std::string(text, put_exponent(text, value, 6)), printed("%.6e", value)) << std::bit_cast<uint32_t>(value);
        ASSERT_EQ(std::string(text, put_exponent(text, value, 6, true)), printed("%.6E", value)) << std::bit_cast<uint32_t>(value);
        ASSERT_EQ(std::string(text, put_exponent(text, value, 5)), printed("%.5e", value)) << std::bit_cast<uint32_t>(value);
        ASSERT_EQ(std::string(text, put_fixed(text, value, 8)), printed("%.8f", value)) << std::bit_cast<uint32_t>(value);
        ASSERT_EQ(std::string(text, put_fixed(text, value, 2)), printed("%.2f", value)) << std::bit_cast<uint32_t>(value);
    }
}

TEST(CNumberText, RightAlignedIntegers)
{
    char text[kMaxNumberTextLength];
    EXPECT_EQ(std::string(text, put_integer_right(text, 5, 7)), "      5");
    EXPECT_EQ(std::string(text, put_integer_right(text, 9998994, 7)), "9998994");
    // A value wider than the width is written whole, not cut to seven characters.
    EXPECT_EQ(std::string(text, put_integer_right(text, 12345678, 7)), "12345678");
    EXPECT_EQ(std::string(text, put_integer_right(text, -42, 8)), "     -42");
}

} // namespace
