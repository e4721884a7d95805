// One dimension drawn from its edge on the screen, and the label text of a length.
#include "overlays/dimension_drawing.h"
#include "tests/overlays/synthetic_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Also checks that the returned count equals the length of the text written up to its terminating
// zero.
std::string label(float value)
{
    char text[kDimensionTextCapacity];
    const int32_t length = format_dimension_value(value, text);
    EXPECT_EQ(static_cast<size_t>(length), std::string(text).size());
    return text;
}

TEST(DimensionLabel, DecimalsFollowTheSizeOfTheValue)
{
    // The first character is a sign slot, a space unless the value is negative. The decimal count
    // follows the decade the value falls in before rounding, so the float just below 0.1 gets
    // seven decimals and prints as 0.1000000. Infinity and NaN are padded to 12 characters.
    struct Case {
        float value;
        const char* text;
    } const cases[] = {
        {25.4f, " 25.4000"},
        {12345.0f, " 1.23450e+04"},
        {0.0f, " 0.00000"},
        {-0.0f, "-0.00000"},
        {0.005f, " 5.00000e-03"},
        {0.01f, " 0.0100000"},
        {std::nextafter(0.01f, 0.0f), " 1.00000e-02"},
        {0.05f, " 0.0500000"},
        {0.1f, " 0.100000"},
        {std::nextafter(0.1f, 0.0f), " 0.1000000"},
        {1.0f, " 1.00000"},
        {std::nextafter(1.0f, 0.0f), " 1.000000"},
        {9.5f, " 9.50000"},
        {10.0f, " 10.0000"},
        {100.0f, " 100.000"},
        {999.5f, " 999.500"},
        {1000.0f, " 1000.00"},
        {9999.99f, " 9999.99"},
        {10000.0f, " 1.00000e+04"},
        {-3.0f, "-3.00000e+00"},
        {std::numeric_limits<float>::max(), " 3.40282e+38"},
        {-std::numeric_limits<float>::max(), "-3.40282e+38"},
        {std::numeric_limits<float>::denorm_min(), " 1.40130e-45"},
        {std::numeric_limits<float>::infinity(), "         inf"},
        {std::numeric_limits<float>::quiet_NaN(), "         nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(label(c.value), c.text) << c.value;
}

TEST(DimensionLabel, NumbersStayInTheCLocaleUnderADecimalCommaLocale)
{
    // The locale name is copied into a string because the pointer setlocale returns may be
    // overwritten by the next call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/setup makes it)";
    const std::string fixed = label(25.4f);
    const std::string exponent = label(12345.0f);
    // The locale is restored before the comparisons, so later tests run under the previous numeric
    // locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(fixed, " 25.4000");
    EXPECT_EQ(exponent, " 1.23450e+04");
}

constexpr float kWidth = 800.0f;
constexpr float kHeight = 600.0f;

// Arrays for one box's three dimensions whose labels are n characters long.
DimensionArrays arrays_for(int32_t n) { return make_dimension_arrays(std::vector<int32_t>{n, n, n}); }

// The point (x, y) of array a from float f on, back in pixels.
glm::vec2 pixel_at(const std::vector<float>& a, size_t f)
{
    // Clip coordinates go back to pixels: -1 maps to 0 and 1 to the full size, with y growing the
    // same way as clip y.
    return {(a[f] + 1.0f) * kWidth / 2.0f, (a[f + 1] + 1.0f) * kHeight / 2.0f};
}

void expect_points(const std::vector<float>& a, size_t first, std::initializer_list<glm::vec2> points, const char* what)
{
    // Each point takes two floats, x then y.
    size_t f = first;
    for (const glm::vec2& p : points) {
        const glm::vec2 at = pixel_at(a, f);
        EXPECT_NEAR(at.x, p.x, 1e-3) << what << " point " << (f - first) / 2;
        EXPECT_NEAR(at.y, p.y, 1e-3) << what << " point " << (f - first) / 2;
        f += 2;
    }
}

TEST(DimensionAnnotation, TheWorkedExampleBelowABoxEdge)
{
    const auto glyphs = synthetic_glyphs();
    const DimensionStyle style{50.0f, kWidth, kHeight, glyphs};
    // Eight characters for each of the box's three dimensions; only the first dimension is built
    // here, so the other two must stay zero.
    DimensionArrays arrays = arrays_for(8);
    // An edge from (100, 200) to (300, 200) with the box above it; the X dimension of box 0.
    build_dimension_annotation({{100, 200}, {300, 200}, {0, -1}, {1, 0}}, 25.4f, 0, 0, style, arrays);

    // The edge lies at y 200 with the box on its -y side, so everything stands off along +y. The
    // extension lines run from 2 to 52 pixels out, the dimension line is 42 out at y 242, and the
    // arrowheads are 10 pixels long and 3 pixels to each side.
    expect_points(arrays.line, 0,
                  {{100, 202}, {100, 252}, {300, 202}, {300, 252}, {100, 242}, {300, 242}, {100, 242}, {110, 239},
                   {100, 242}, {110, 245}, {300, 242}, {290, 239}, {300, 242}, {290, 245}},
                  "lines");
    // " 25.4000": 8 characters, a label 87 pixels wide.
    expect_points(arrays.fill, 0,
                  {{156.5f, 262}, {242.5f, 278}, {242.5f, 262}, {156.5f, 262}, {156.5f, 278}, {242.5f, 278}}, "fill");
    // The frame outlines the fill rectangle and adds a divider 12 pixels in, at x 168.5, between
    // the axis letter and the value.
    expect_points(arrays.frame, 0,
                  {{156.5f, 262}, {242.5f, 262}, {156.5f, 278}, {242.5f, 278}, {156.5f, 262}, {156.5f, 278},
                   {242.5f, 262}, {242.5f, 278}, {168.5f, 262}, {168.5f, 278}},
                  "frame");

    const Pen letter = pen_of_quad(arrays.letter.data(), synthetic_glyph(glyphs, 'X'), kWidth, kHeight);
    EXPECT_NEAR(letter.x, 157.5, 1e-3);
    EXPECT_NEAR(letter.y, 263.0, 1e-3);
    EXPECT_EQ(arrays.letter[2], synthetic_glyph(glyphs, 'X').s0);
    const std::string text = " 25.4000";
    for (size_t c = 0; c < text.size(); ++c) {
        const float* quad = &arrays.text[c * kGlyphQuadFloats];
        const GlyphMetrics& g = synthetic_glyph(glyphs, text[c]);
        const Pen pen = pen_of_quad(quad, g, kWidth, kHeight);
        // Characters start at 156.5 + 13, one pixel right of the divider, and step 9 pixels each.
        EXPECT_NEAR(pen.x, 156.5 + 13 + 9.0 * static_cast<double>(c), 1e-3) << "character " << c;
        EXPECT_NEAR(pen.y, 263.0, 1e-3) << "character " << c;
        EXPECT_EQ(quad[2], g.s0) << "character " << c;
        // Float 4, the red of the text colour, is 0.
        EXPECT_EQ(quad[4], 0.0f);
    }
    // The other two dimensions of the box were not drawn.
    for (size_t f = kDimensionLineFloats; f < arrays.line.size(); ++f)
        ASSERT_EQ(arrays.line[f], 0.0f);
    // The text after the first 8 glyphs belongs to the two dimensions left undrawn.
    for (size_t f = 8 * kGlyphQuadFloats; f < arrays.text.size(); ++f)
        ASSERT_EQ(arrays.text[f], 0.0f);
}

TEST(DimensionAnnotation, ALabelBelowTheEdgeEndsFourPixelsAboveTheLine)
{
    const auto glyphs = synthetic_glyphs();
    DimensionArrays arrays = arrays_for(12);
    // The box lies below the edge; the Y dimension of the box, its label " 1.23450e+04".
    build_dimension_annotation({{400, 300}, {400, 100}, {0, 1}, {0, -1}}, 12345.0f, 1, 1, {50.0f, kWidth, kHeight, glyphs},
                               arrays);
    // The line stands 42 pixels above the edge: its middle at (400, 158).
    expect_points(arrays.line, kDimensionLineFloats + 8, {{400, 258}, {400, 58}}, "dimension line");
    const glm::vec2 top_left = pixel_at(arrays.fill, kDimensionFillFloats);
    const glm::vec2 bottom_right = pixel_at(arrays.fill, kDimensionFillFloats + 2);
    EXPECT_NEAR(bottom_right.x - top_left.x, 123 - 1, 1e-3) << "9 x 12 + 15 pixels wide";
    // The fill spans y 138 to 154, so it ends 4 pixels before the line's middle at y 158.
    EXPECT_NEAR(top_left.y, 158 - 20, 1e-3);
    EXPECT_NEAR(bottom_right.y, 158 - 4, 1e-3);
}

TEST(DimensionAnnotation, ALineOfThreePixelsOrLessIsNotDrawn)
{
    const auto glyphs = synthetic_glyphs();
    struct Case {
        float length;
        bool drawn;
    } const cases[] = {{0.0f, false}, {3.0f, false}, {3.01f, true}, {40.0f, true}};
    for (const Case& c : cases) {
        DimensionArrays arrays = arrays_for(8);
        build_dimension_annotation({{100, 100}, {100 + c.length, 100}, {0, -1}, {1, 0}}, 1.0f, 2, 2,
                                   {50.0f, kWidth, kHeight, glyphs}, arrays);
        bool any = false;
        for (const std::vector<float>* a : {&arrays.line, &arrays.fill, &arrays.frame, &arrays.letter, &arrays.text})
            for (float f : *a)
                any = any || f != 0.0f;
        EXPECT_EQ(any, c.drawn) << c.length;
    }
}

TEST(DimensionArrays, PartsAreSizedPerDimensionAndLabelsFollowEachOther)
{
    // Each dimension takes a fixed 28, 12, 20 and 42 floats of line, fill, frame and letter.
    // Text_start is the running sum of the label lengths, 8 + 9 + 12 + 0 + 0 + 0 + 8 + 8 + 10,
    // ending with the total of 55, and a length of 0 gives a dimension with no text.
    const DimensionArrays arrays = make_dimension_arrays(std::vector<int32_t>{8, 9, 12, 0, 0, 0, 8, 8, 10});
    EXPECT_EQ(arrays.line.size(), 9u * 28u);
    EXPECT_EQ(arrays.fill.size(), 9u * 12u);
    EXPECT_EQ(arrays.frame.size(), 9u * 20u);
    EXPECT_EQ(arrays.letter.size(), 9u * 42u);
    EXPECT_EQ(arrays.text.size(), 55u * 42u);
    EXPECT_EQ(arrays.text_start, (std::vector<size_t>{0, 8, 17, 29, 29, 29, 29, 37, 45, 55}));
}

} // namespace
