// Placing baked glyphs in a font bitmap: the fit check that fails the build, borders and gutters.
#include "tools/font_baker/font_source_writer.h"
#include "tools/font_baker/glyph_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a glyph whose coverage buffer holds width × height copies of one value; a 0 × 0 glyph
// gets an empty buffer and stands for a blank character.
BakedGlyph solid_glyph(int32_t code, int32_t width, int32_t height, uint8_t coverage = 200)
{
    BakedGlyph g;
    g.code = code;
    g.width = width;
    g.height = height;
    g.coverage.assign(static_cast<size_t>(width * height), coverage);
    return g;
}

struct FitCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> sizes; // width, height of each glyph
    int32_t width, height;
    bool fits;
};

// A 10 × 10 bitmap keeps a one-pixel border, leaving an 8 × 8 interior: two 4-high shelves need 4
// + 1 + 4 = 9 rows with the gutter and fail, while 4 + 1 + 3 = 8 fits exactly; columns work the
// same way.
TEST(PlaceGlyphs, FitsOnlyInsideTheBorder)
{
    const FitCase cases[] = {
        {"fills the interior exactly", {{8, 8}}, 10, 10, true},
        {"one row too tall", {{8, 9}}, 10, 10, false},
        {"one column too wide", {{9, 8}}, 10, 10, false},
        {"two shelves with a gutter between", {{8, 4}, {8, 3}}, 10, 10, true},
        {"two shelves without room for the gutter", {{8, 4}, {8, 4}}, 10, 10, false},
        {"side by side with a gutter", {{4, 8}, {3, 8}}, 10, 10, true},
        {"side by side without room for the gutter", {{4, 8}, {4, 8}}, 10, 10, false},
    };
    for (const FitCase& c : cases) {
        std::vector<BakedGlyph> glyphs;
        for (auto [w, h] : c.sizes)
            glyphs.push_back(solid_glyph(65, w, h));
        // Receives a row count from place_glyphs; only the return value is checked here.
        int32_t rows = 0;
        EXPECT_EQ(place_glyphs(glyphs, c.width, c.height, rows), c.fits) << c.name;
        if (!c.fits)
            continue;
        // Every placed glyph must start at 1 or more and end by width − 1 and height − 1, so none
        // touches the border.
        for (const BakedGlyph& g : glyphs) {
            EXPECT_GE(g.s, 1) << c.name;
            EXPECT_GE(g.t, 1) << c.name;
            EXPECT_LE(g.s + g.width, c.width - 1) << c.name;
            EXPECT_LE(g.t + g.height, c.height - 1) << c.name;
        }
    }
}

// The blank glyph is left at (0, 0). The 2 × 7 glyph takes the first slot at s = 1, and the 2 × 2
// one follows at 1 + 2 + 1 = 4. The expected rows of 8 equals the border row 1 plus the shelf
// height 7.
TEST(PlaceGlyphs, BlankGlyphsTakeNoSpaceAndTallestGoFirst)
{
    std::vector<BakedGlyph> glyphs = {solid_glyph(32, 0, 0), solid_glyph(46, 2, 2), solid_glyph(108, 2, 7)};
    int32_t rows = 0;
    ASSERT_TRUE(place_glyphs(glyphs, 16, 12, rows));
    EXPECT_EQ(glyphs[0].s, 0);
    EXPECT_EQ(glyphs[0].t, 0);
    EXPECT_EQ(glyphs[2].s, 1); // the tall glyph opens the first shelf
    EXPECT_EQ(glyphs[1].s, 4); // the short one follows after a gutter
    EXPECT_EQ(rows, 8);
}

TEST(DrawGlyphBitmap, PutsQuantisedCoverageAtEachPlace)
{
    std::vector<BakedGlyph> glyphs = {solid_glyph(65, 2, 1, 100)};
    glyphs[0].coverage[1] = 0;
    glyphs[0].s = 3;
    glyphs[0].t = 2;
    // The bitmap is 6 × 4 = 24 bytes in rows, so pixel (s, t) is at t × 6 + s. The glyph's second
    // pixel, with coverage 0, leaves its place 0.
    const std::vector<uint8_t> bitmap = draw_glyph_bitmap(glyphs, 6, 4);
    std::vector<uint8_t> expected(24, 0);
    expected[2 * 6 + 3] = 127; // coverage 100 is level 3
    EXPECT_EQ(bitmap, expected);
}

// A full set of the 95 codes 32 to 126 gives non-empty source. An empty string is how font_source
// refuses input, here an offset_y of 40000.
TEST(FontSource, RefusesValuesOutsideTheTables)
{
    std::vector<BakedGlyph> glyphs;
    for (int32_t code = 32; code <= 126; ++code)
        glyphs.push_back(solid_glyph(code, 1, 1));
    const std::vector<uint32_t> words = {0u};
    EXPECT_FALSE(font_source("f", glyphs, 128, 62, words).empty());
    glyphs[5].offset_y = 40000;
    EXPECT_TRUE(font_source("f", glyphs, 128, 62, words).empty());
    glyphs.pop_back();
    EXPECT_TRUE(font_source("f", glyphs, 128, 62, words).empty());
}

} // namespace
