#include "model/stl_text_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// What stof gives for the token in the C locale (the tests run in it): the value, or nothing when
// it would throw.
std::optional<float> stof_in_c(const std::string& token)
{
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(token.c_str(), &end);
    if (end == token.c_str() || errno == ERANGE)
        return std::nullopt;
    return value;
}

void expect_same_as_stof(const std::string& token)
{
    const std::optional<float> want = stof_in_c(token);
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
        expect_same_as_stof(token);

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
        expect_same_as_stof(text);
    }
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
