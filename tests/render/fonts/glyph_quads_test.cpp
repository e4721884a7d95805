// Texts as glyph quads: vertex order and mapping to device coordinates, pen advance, bounds.
#include "render/fonts/glyph_quads.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the pixel rectangle and the whole-pixel advance vary. The texture rectangle is fixed so
// each vertex's texture coordinates are known, and every other field is value-initialised to zero.
GlyphMetrics box_glyph(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t advance)
{
    GlyphMetrics g{};
    g.x0 = x0;
    g.y0 = y0;
    g.x1 = x1;
    g.y1 = y1;
    g.s0 = 0.25f;
    g.t0 = 0.5f;
    g.s1 = 0.375f;
    g.t1 = 0.75f;
    g.advance_int = advance;
    return g;
}

TEST(GlyphQuads, OneGlyphMapsItsPixelRectangleToTheViewport)
{
    const GlyphMetrics g = box_glyph(2, 4, 12, 24, 11);
    std::vector<float> out(kGlyphQuadFloats);
    // pen (48, 76) in a 200 × 100 viewport: rectangle 50..60 × 80..100
    emit_glyph_quad(g, 48, 76, {200, 100}, {0.2f, 0.4f, 1.0f}, std::span<float, kGlyphQuadFloats>(out.data(), kGlyphQuadFloats));
    // Device coordinates are 2 × pixel / size − 1, with no flip of y. x 50 and 60 over 200 give
    // −0.5 and −0.4, and y 80 and 100 over 100 give 0.6 and 1.0.
    const float left = -0.5f, right = -0.4f, top = 0.6f, bottom = 1.0f;
    // Each vertex is x, y, s, t and the three colour floats. The quad is two triangles: top-left,
    // top-right, bottom-left, then bottom-left, top-right, bottom-right.
    const std::vector<float> expected = {
        left,  top,    0.25f,  0.5f,  0.2f, 0.4f, 1.0f, right, top,    0.375f, 0.5f,  0.2f, 0.4f, 1.0f,
        left,  bottom, 0.25f,  0.75f, 0.2f, 0.4f, 1.0f, left,  bottom, 0.25f,  0.75f, 0.2f, 0.4f, 1.0f,
        right, top,    0.375f, 0.5f,  0.2f, 0.4f, 1.0f, right, bottom, 0.375f, 0.75f, 0.2f, 0.4f, 1.0f,
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << "float " << i;
}

TEST(GlyphQuads, TextAdvancesThePenAndDrawsSpaces)
{
    const BitmapFont font = build_bitmap_font(font_index_times20);
    std::vector<float> out(16 * kGlyphQuadFloats, 0.0f);
    const TextTarget window{800, 600};
    const TextColour blue{0.2f, 0.4f, 1.0f};
    // The value returned is the number of quads written, and the space in "Zemri V2" yields one of
    // the 8. The second text is written into the floats after the first text's quads.
    const int32_t first = emit_text(font.glyphs, "Zemri V2", 15, 575, window, blue, out);
    const int32_t second =
        emit_text(font.glyphs, "ver.2.00", 88, 575, window, blue, std::span<float>(out).subspan(first * kGlyphQuadFloats));
    EXPECT_EQ(first, 8);
    EXPECT_EQ(first + second, 16);

    // the left edge of glyph n is the pen after n advances plus that glyph's x0
    double pen = 15;
    const char* text = "Zemri V2";
    for (int32_t n = 0; n < 8; ++n) {
        const GlyphMetrics& g = glyph_of(font.glyphs, text[n]);
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(n * kGlyphQuadFloats)], static_cast<float>(2.0 * (pen + g.x0) / 800 - 1.0)) << n;
        pen += g.advance_int;
    }
    const GlyphMetrics& v = glyph_of(font.glyphs, 'v');
    EXPECT_FLOAT_EQ(out[static_cast<size_t>(8 * kGlyphQuadFloats)], static_cast<float>(2.0 * (88 + v.x0) / 800 - 1.0));
}

TEST(GlyphQuads, TextStopsWhereTheArrayEnds)
{
    const BitmapFont font = build_bitmap_font(font_index_times14);
    // There is room for two quads and one float short of a third. The five-character text stops
    // after two quads and the trailing sentinel stays −7, so a partial quad is not written.
    std::vector<float> out(2 * kGlyphQuadFloats + kGlyphQuadFloats - 1, -7.0f);
    EXPECT_EQ(emit_text(font.glyphs, "-4.00", 26, 339, {60, 350}, {0, 0, 0}, out), 2);
    EXPECT_EQ(out.back(), -7.0f);
}

TEST(GlyphQuads, CharactersOutsideTheFontTakeTheSpace)
{
    const BitmapFont font = build_bitmap_font(font_index_arial15);
    EXPECT_EQ(&glyph_of(font.glyphs, '\n'), &font.glyphs[0]);
    EXPECT_EQ(&glyph_of(font.glyphs, static_cast<char>(0xC3)), &font.glyphs[0]);
    EXPECT_EQ(&glyph_of(font.glyphs, '~'), &font.glyphs[kGlyphCount - 1]);
}

} // namespace
