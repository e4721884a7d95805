#include "model/stl_text_line.h"

#include "model/c_number_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// What strtof gives for the token in the C locale (the tests run in it): the value, or nothing
// when no number starts the token or the value lies beyond the float range. A value that
// underflows is the nearest float.
std::optional<float> strtof_in_c(const std::string& token)
{
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(token.c_str(), &end);
    if (end == token.c_str() || (errno == ERANGE && std::isinf(value)))
        return std::nullopt;
    return value;
}

void expect_same_as_strtof(const std::string& token)
{
    const std::optional<float> want = strtof_in_c(token);
    const std::optional<float> got = parse_c_float(token);
    ASSERT_EQ(got.has_value(), want.has_value()) << token;
    if (want) {
        ASSERT_EQ(std::memcmp(&*got, &*want, sizeof(float)), 0) << token << ": " << *got << " vs " << *want;
    }
}

TEST(CFloat, ReadsEveryTextAsStrtofDoes)
{
    const char* fixed[] = {
        "0", "-0", "0.0", "-0.000000e+00", "1", "-1", ".5", "-.5", "5.", "1e", "1e+", "1e-", "1.5e3x", "1,5",
        "+2", "+.5e1", "0x1p3", "-0X1.8p1", "0x", "00x1", "inf", "-Infinity", "nan", "NAN(123)", "abc", "-", ".",
        "-.", "e5", "1e39", "-1e39", "3.4028235e38", "3.4028236e38", "1e-38", "1.1754944e-38", "1e-40", "1e-46",
        "1e-45", "1.401298464e-45", "16777216", "16777217", "16777217e-1", "9999999e10", "1234567e-10",
        "0.000000001", "00000000000000000000000001.5", "1.00000000000000000000000001", "123456789012345678901",
        "1e100000000000", "1e-100000000000", "4.9999999e-1", "0.1", "-0.2", "0.3", "1e10", "1e11", "1e-10",
        "1e-11", "7.038531e-26", "-9.999999e+09"};
    for (const char* token : fixed)
        expect_same_as_strtof(token);

    // Floats of every magnitude, as the usual formats print them.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<uint32_t> bits;
    const char* formats[] = {"%e", "%.9e", "%.3e", "%f", "%.9g", "%g", "%.12f", "%E"};
    for (int i = 0; i < 200'000; ++i) {
        uint32_t b = bits(random);
        if (i % 2 == 0) // half of them with everyday exponents
            b = (b & 0x807FFFFF) | ((0x70 + (b >> 23) % 32) << 23);
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v))
            continue;
        char text[512];
        std::snprintf(text, sizeof text, formats[i % std::size(formats)], static_cast<double>(v));
        expect_same_as_strtof(text);
    }
}

// Reads the text as the writer prints a float and checks that it gives the float nearest to the
// text; false with a message when it does not.
testing::AssertionResult reads_back_as_nearest(uint32_t bits)
{
    float v;
    std::memcpy(&v, &bits, sizeof v);
    char text[kMaxNumberTextLength + 1];
    *put_exponent(text, static_cast<double>(v), 6) = '\0';
    const std::optional<float> read = parse_c_float(text);
    if (!read)
        return testing::AssertionFailure() << text << " is refused";
    const double exact = std::strtod(text, nullptr);
    const double error = std::fabs(static_cast<double>(*read) - exact);
    for (const float neighbour : {std::nextafter(*read, -INFINITY), std::nextafter(*read, INFINITY)}) {
        if (std::fabs(static_cast<double>(neighbour) - exact) < error)
            return testing::AssertionFailure() << text << " reads as " << *read << ", not as the nearest float";
    }
    return testing::AssertionSuccess();
}

TEST(CFloat, FloatsAsTheWriterPrintsThemReadBackAsTheNearestFloat)
{
    // Every float at both ends of the range and around the smallest normal float (where the
    // subnormals begin), and every 997th of all the others, each with both signs.
    constexpr uint32_t kInfinityBits = 0x7F800000;
    constexpr uint32_t kSmallestNormalBits = 0x00800000;
    constexpr uint32_t kAll = 1 << 16;
    const struct {
        uint32_t from, to, step;
    } ranges[] = {
        {0, kAll, 1},
        {kSmallestNormalBits - kAll, kSmallestNormalBits + kAll, 1},
        {kInfinityBits - kAll, kInfinityBits, 1},
        {kAll, kInfinityBits - kAll, 997},
    };
    uint64_t checked = 0;
    for (const auto& range : ranges) {
        for (uint64_t bits = range.from; bits < range.to; bits += range.step) {
            for (const uint32_t sign : {0u, 0x80000000u}) {
                ASSERT_TRUE(reads_back_as_nearest(static_cast<uint32_t>(bits) | sign));
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 4'000'000u);
}

TEST(TextLine, BlankLinesEndAtTheirFirstNul)
{
    using namespace std::string_view_literals;
    const struct {
        std::string_view narrow;
        std::u16string_view wide;
        bool blank;
    } cases[] = {
        {"", u"", true},
        {" \t\r\v\f", u" \t\r\v\f", true},
        {"\u3000\u2028\u205F", u"\u3000\u2028\u205F", true},
        {"\u00A0", u"\u00A0", false},
        {"\u2007", u"\u2007", false},
        {" x", u" x", false},
        {" \0x"sv, u" \0x"sv, true},
        {"x\0"sv, u"x\0"sv, false},
        {"\xE3\x80", u"\xFFFD", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_blank_line(LinePiece{c.narrow, {}, false}), c.blank) << c.narrow;
        EXPECT_EQ(is_blank_line(LinePiece{{}, c.wide, true}), c.blank) << c.narrow;
    }
}

} // namespace
