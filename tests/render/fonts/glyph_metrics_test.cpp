// Glyph records from source values: texture and pixel rectangles, widened variants, advances.
#include "render/fonts/bitmap_font.h"

#include <gtest/gtest.h>

namespace {

// The source advance a counts sixteenths of a pixel. advance is a / 16, and advance_int rounds
// that with halves going up. So 23 gives 1.4375 and 1, 24 gives 1.5 and 2, and 65535 gives
// 4095.9375 and 4096.
struct AdvanceCase {
    uint16_t a;
    int32_t whole_pixels;
    float pixels;
};

TEST(GlyphMetrics, AdvanceRoundsHalvesUp)
{
    const AdvanceCase cases[] = {
        {0, 0, 0.0f},    {7, 0, 0.4375f}, {8, 1, 0.5f},   {23, 1, 1.4375f}, {24, 2, 1.5f},
        {40, 3, 2.5f},   {56, 4, 3.5f},   {160, 10, 10.0f}, {65535, 4096, 4095.9375f},
    };
    for (const AdvanceCase& c : cases) {
        const GlyphMetrics g = glyph_metrics_from_source(0, 0, 0, 0, 0, 0, c.a, 128, 62);
        EXPECT_EQ(g.advance_int, c.whole_pixels) << "a = " << c.a;
        EXPECT_FLOAT_EQ(g.advance, c.pixels) << "a = " << c.a;
    }
}

TEST(GlyphMetrics, RectanglesFollowTheSourceBox)
{
    // a box of 5 × 9 texels at (12, 31) in a 128 × 62 bitmap, offset (-1, 3) from the pen
    const GlyphMetrics g = glyph_metrics_from_source(12, 31, 5, 9, -1, 3, 100, 128, 62);
    EXPECT_FLOAT_EQ(g.s0, 12.0f / 128);
    EXPECT_FLOAT_EQ(g.t0, 31.0f / 62);
    EXPECT_FLOAT_EQ(g.s1, 17.0f / 128);
    EXPECT_FLOAT_EQ(g.t1, 40.0f / 62);
    EXPECT_EQ(g.x0, -1);
    EXPECT_EQ(g.y0, 3);
    EXPECT_EQ(g.x1, 4);
    EXPECT_EQ(g.y1, 12);
    // The f variants widen the box by half a texel on each side, for example s0f = (12 − 0.5) /
    // 128 and s1f = (17 + 0.5) / 128. The pixel rectangle −1..4 × 3..12 grows the same way.
    EXPECT_FLOAT_EQ(g.s0f, 11.5f / 128);
    EXPECT_FLOAT_EQ(g.t0f, 30.5f / 62);
    EXPECT_FLOAT_EQ(g.s1f, 17.5f / 128);
    EXPECT_FLOAT_EQ(g.t1f, 40.5f / 62);
    EXPECT_FLOAT_EQ(g.x0f, -1.5f);
    EXPECT_FLOAT_EQ(g.y0f, 2.5f);
    EXPECT_FLOAT_EQ(g.x1f, 4.5f);
    EXPECT_FLOAT_EQ(g.y1f, 12.5f);
}

} // namespace
