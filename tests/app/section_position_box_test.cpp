/*
 * Checks the section position box's helpers without a window: how a value is printed with seven
 * significant digits, which positions the list offers for a range, and how typed text is read and
 * clamped. The list texts are compared with ones built by hand. The last test repeats the printing
 * and reading under a decimal-comma locale to show that neither follows it.
 */
#include "app/section_position_box.h"

#include "tests/model/decimal_comma_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FormatCase {
    float value;
    const char* text;
};

// Between 0.01 and 10000 a value is printed in fixed form, its decimals cut to keep seven digits:
// 12.5 as 12.50000, 1000 as 1000.000. Just below 0.01, and from 10000 up, it switches to exponent
// form with two leading blanks, or one when negative.
const FormatCase kFormatCases[] = {
    {12.5f, "       12.50000"},
    {-12.5f, "      -12.50000"},
    {0.0f, "       0.000000"},
    {-0.0f, "       -0.000000"},
    {0.01f, "       0.01000000"},
    {std::nextafter(0.01f, 0.0f), "  9.999999e-03"},
    {0.1f, "       0.1000000"},
    {std::nextafter(0.1f, 0.0f), "       0.09999999"},
    {1.0f, "       1.000000"},
    {10.0f, "       10.00000"},
    {100.0f, "       100.0000"},
    {1000.0f, "       1000.000"},
    {std::nextafter(10000.0f, 0.0f), "       9999.999"},
    {10000.0f, "  1.000000e+04"},
    {12345.0f, "  1.234500e+04"},
    {1e-3f, "  1.000000e-03"},
    {-0.01f, "      -0.01000000"},
    {-0.1f, "      -0.1000000"},
    {-1.0f, "      -1.000000"},
    {-10.0f, "      -10.00000"},
    {-100.0f, "      -100.0000"},
    {-1000.0f, "      -1000.000"},
    {-10000.0f, " -1.000000e+04"},
    {-1e-3f, " -1.000000e-03"},
    {kInfinity, "  inf"},
    {-kInfinity, " -inf"},
    {kNaN, " nan"},
};

TEST(SectionPositionBox, EveryBandPrintsSevenDigitsWithTheSignInTheSeventhPlace)
{
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(format_position_value(c.value), c.text) << c.value;
}

// The list's texts for a range from -10 to 30 written out independently: blanks, sign and seven
// significant digits by hand.
std::vector<std::string> texts_from_minus_ten_to_thirty()
{
    std::vector<std::string> texts;
    for (int v = -10; v <= 30; ++v) {
        // Seven digits in all: two before the point leave five after it, and one leaves six. So
        // -10 gives '      -10.00000' and 3 gives '       3.000000'.
        const int digits = std::abs(v) >= 10 ? 5 : 6;
        char text[32];
        std::snprintf(text, sizeof text, "%s%d.%0*d", v < 0 ? "      " : "       ", v, digits, 0);
        texts.push_back(text);
    }
    return texts;
}

TEST(SectionPositionBox, ARangeFromMinusTenToThirtyListsEveryWholeNumber)
{
    const std::vector<std::string> texts = section_position_texts(-10.0f, 30.0f, 40.0f);
    EXPECT_EQ(texts.size(), 41u);
    EXPECT_EQ(texts, texts_from_minus_ten_to_thirty());
    EXPECT_EQ(format_position_value(10.0f), "       10.00000") << "the range's centre, shown after XY";
}

TEST(SectionPositionBox, TheStepIsATenthOfTheSizesDecade)
{
    // The step is a tenth of the power of ten at or below the size. 150 lies in the hundreds, so
    // the step is 10 and 0..150 gives 16 entries; 99 gives step 1 and 100 entries, 0 to 98 and
    // then 99.
    struct Case {
        float size;
        double step;
        size_t count; // 0, every step strictly inside, and the size
    } const cases[] = {{0.05f, 0.001, 51}, {0.1f, 0.01, 11}, {5.0f, 0.1, 51},
                       {10.0f, 1.0, 11},   {150.0f, 10.0, 16}, {99.0f, 1.0, 100}};
    for (const Case& c : cases) {
        const std::vector<float> list = section_position_list(0.0f, c.size, c.size);
        EXPECT_EQ(list.size(), c.count) << c.size;
        ASSERT_GE(list.size(), 11u) << c.size;
        EXPECT_FLOAT_EQ(list[1], float(c.step)) << c.size;
        EXPECT_FLOAT_EQ(list[2], float(2 * c.step)) << c.size;
        EXPECT_EQ(list.front(), 0.0f);
        EXPECT_EQ(list.back(), c.size);
    }
    // The longest list: a range between multiples of the step holds 100 of them, and both ends.
    EXPECT_EQ(section_position_list(0.5f, 100.4f, 99.9f).size(), 102u);
}

TEST(SectionPositionBox, AStepThatRoundsNextToZeroIsListedAsZero)
{
    // -0.3 plus three steps of 0.1 is -2.8e-17 in double.
    const std::vector<std::string> texts = section_position_texts(-0.3f, 0.7f, 1.0f);
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[3], "       0.000000");
    // The list value is snapped to an exact 0 too, not only its text.
    EXPECT_EQ(section_position_list(-0.3f, 0.7f, 1.0f)[3], 0.0f);
}

TEST(SectionPositionBox, ListsOfSizeZeroInfiniteNotANumberOrFarThinRangesStayShort)
{
    struct Case {
        const char* name;
        float lo;
        float hi;
        float size;
        // The upper bound on the list's length: one entry when the size is zero, infinite or NaN,
        // and 102, as in the longest list above, for far or thin ranges.
        size_t most;
    } const cases[] = {
        {"flat", 5.0f, 5.0f, 0.0f, 1},
        {"infinite", -kInfinity, kInfinity, kInfinity, 1},
        {"not a number", 0.0f, 1.0f, kNaN, 1},
        {"thin, far out", 1e8f, 1e8f, 1e-3f, 102},
        {"quotient beyond 32 bits", 3e9f, std::nextafter(3e9f, kInfinity), 2.0f, 102},
        {"below, beyond 32 bits", -3e9f, std::nextafter(-3e9f, 0.0f), 2.0f, 102},
        {"not a number far out", kNaN, 1.0f, 1.0f, 102},
    };
    for (const Case& c : cases) {
        const std::vector<float> list = section_position_list(c.lo, c.hi, c.size);
        EXPECT_LE(list.size(), c.most) << c.name;
        ASSERT_FALSE(list.empty()) << c.name;
        // The first entry must be lo itself; a NaN lo needs isnan, because NaN never compares
        // equal to itself.
        EXPECT_TRUE(list.front() == c.lo || (std::isnan(list.front()) && std::isnan(c.lo))) << c.name;
        // The first inner position lies above lo, never near -2^31 steps.
        if (list.size() > 1 && std::isfinite(c.lo)) {
            EXPECT_GE(list[1], c.lo) << c.name;
        }
    }
}

TEST(SectionPositionBox, TypedTextIsReadLikeAtofAndClampedIntoTheRange)
{
    // Reading stops where atof would: leading blanks are skipped, '12,5' ends at the comma,
    // '15abc' ends at the letters, and text with no number reads 0. Then 0, -1e9, -inf and nan
    // fall to the low end 5, while 1e9, inf and 1e999 go to 20.
    struct Case {
        const char* text;
        float position;
    } const cases[] = {
        {"       12.50000", 12.5f},
        {"\t7", 7.0f},
        {"12,5", 12.0f},
        {"15abc", 15.0f},
        {"abc", 5.0f},
        {"", 5.0f},
        {"1e9", 20.0f},
        {"-1e9", 5.0f},
        {"nan", 5.0f},
        {"inf", 20.0f},
        {"-inf", 5.0f},
        {"1e999", 20.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clamp_position(parse_position_text(c.text), 5.0f, 20.0f), c.position) << c.text;
    // A text far longer than any buffer the box ever had.
    EXPECT_EQ(clamp_position(parse_position_text(std::string(10000, '1')), 5.0f, 20.0f), 20.0f);
    // Ten thousand blanks before the digit are skipped, so the text is not cut at some fixed
    // length.
    EXPECT_EQ(clamp_position(parse_position_text(std::string(10000, ' ') + "6"), 5.0f, 20.0f), 6.0f);
}

TEST(SectionPositionBox, ADecimalCommaLocaleChangesNeitherTextNorReading)
{
    DecimalCommaLocale locale;
    // Skipped, not failed, when the locale cannot be set.
    if (!locale.active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup generates it)";
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(format_position_value(c.value), c.text) << c.value;
    EXPECT_EQ(section_position_texts(-10.0f, 30.0f, 40.0f), texts_from_minus_ten_to_thirty());
    EXPECT_EQ(parse_position_text("12.5"), 12.5f);
    // The comma still ends the number, just as it does in the C locale.
    EXPECT_EQ(parse_position_text("12,5"), 12.0f);
}

} // namespace
