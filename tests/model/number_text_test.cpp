/*
 * Checks format_value_12 and format_value_13, which turn a float into text 12 or 13 characters
 * wide. Zero and values from 0.01 up to below 10000 come out in fixed form with six or seven
 * significant digits. Other values use exponent form with five or six decimals. Infinities and NaN
 * are right-aligned. One test runs the table, and the other checks that a decimal-comma locale
 * leaves the '.' in place.
 */
#include "model/number_text.h"

#include "tests/model/decimal_comma_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct NumberTextCase {
    float value;
    const char* text_12;
    const char* text_13;
};

std::u16string widen(const char* ascii)
{
    // Each char becomes one char16_t, which is right only for ASCII text such as the expected
    // strings here.
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

const float kInfinity = std::numeric_limits<float>::infinity();

// The number of decimals comes from the band of the unrounded value. 9999.999 has four integer
// digits, so it keeps two decimals, and at six digits it prints as 10000.00, eight characters
// inside the width of 12.
const NumberTextCase kCases[] = {
    {0.01f, "   0.0100000", "   0.01000000"},
    {0.0099f, " 9.90000e-03", " 9.900000e-03"},
    {0.1f, "    0.100000", "    0.1000000"},
    {0.0f, "     0.00000", "     0.000000"},
    {-0.0f, "    -0.00000", "    -0.000000"},
    {1.0f, "     1.00000", "     1.000000"},
    {12.5f, "     12.5000", "     12.50000"},
    {9999.99f, "     9999.99", "     9999.990"},
    {10000.0f, " 1.00000e+04", " 1.000000e+04"},
    {-0.01f, "  -0.0100000", "  -0.01000000"},
    {-0.1f, "   -0.100000", "   -0.1000000"},
    {-12.5f, "    -12.5000", "    -12.50000"},
    {-10000.0f, "-1.00000e+04", "-1.000000e+04"},
    {123456.0f, " 1.23456e+05", " 1.234560e+05"},
    // just below 0.01 in single precision: exponent form, even where it prints as 0.01
    {std::nextafter(0.01f, 0.0f), " 1.00000e-02", " 9.999999e-03"},
    // rounds up to the look of the next band and stays in the width
    {9999.999f, "    10000.00", "     9999.999"},
    {-9999.999f, "   -10000.00", "    -9999.999"},
    {1e-45f, " 1.40130e-45", " 1.401298e-45"},
    {kInfinity, "         inf", "          inf"},
    {-kInfinity, "        -inf", "         -inf"},
    {std::numeric_limits<float>::quiet_NaN(), "         nan", "          nan"},
};

TEST(NumberText, EveryBandHasItsDecimalsAndTheFixedWidth)
{
    for (const NumberTextCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_EQ(format_value_12(c.value), widen(c.text_12));
        EXPECT_EQ(format_value_13(c.value), widen(c.text_13));
    }
}

TEST(NumberText, DecimalCommaLocaleChangesNothing)
{
    DecimalCommaLocale locale;
    // Without the locale there is nothing to compare, so the test is skipped rather than failed.
    if (!locale.active()) {
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    }
    EXPECT_EQ(format_value_12(12.5f), u"     12.5000");
    EXPECT_EQ(format_value_13(-0.01f), u"  -0.01000000");
    EXPECT_EQ(format_value_13(123456.0f), u" 1.234560e+05");
}

} // namespace
