// The three bitmap fonts of the view: glyph records and 8-bit coverage bitmaps unpacked from the
// baked source data. Pure: no Vulkan. The renderer uploads each bitmap into a one-channel texture
// (font_times14 to entry 0, font_times20 to entry 1, font_arial15 to entry 2) and the text
// builders place glyph quads from the records (glyph_quads.h).
//
// Vertical placement: the pen's y is the top of the text line and y grows downwards; a glyph's
// y0 is the distance from there to the top of its box (the font's ascent rounded to whole
// pixels, minus the glyph's height above the baseline), so most glyphs have y0 >= 0.
#pragma once

#include "render/fonts/packed_font.h"

#include <array>
#include <cstdint>
#include <vector>

// One character of a font, derived from its source values s, t, w, h, x, y, a.
struct GlyphMetrics {
    float s0, t0, s1, t1;     // texture rectangle: s / W, t / H, (s + w) / W, (t + h) / H
    int16_t x0, y0, x1, y1;   // quad corners from the pen: x, y, x + w, y + h (pixels)
    int32_t advance_int;      // (a + 8) >> 4: whole pixels, halves rounded up
    float s0f, t0f, s1f, t1f; // texture rectangle widened by half a texel
    float x0f, y0f, x1f, y1f; // quad corners widened by half a pixel
    float advance;            // a / 16 pixels
};

// A font ready for upload: glyph c is glyphs[c - 32]; bitmap is width × height bytes, row-major,
// row 0 first, 0 where uncovered.
struct BitmapFont {
    std::array<GlyphMetrics, kGlyphCount> glyphs{};
    std::vector<uint8_t> bitmap;
    int32_t width = 0;
    int32_t height = 0;
};

// The fonts in texture order.
enum FontIndex : int32_t {
    font_index_times14 = 0,
    font_index_times20 = 1,
    font_index_arial15 = 2,
};
inline constexpr int32_t kFontCount = 3;

// Bitmap sizes of the three fonts, in texture order.
inline constexpr int32_t kFontTimes14Width = 128, kFontTimes14Height = 62;
inline constexpr int32_t kFontTimes20Width = 256, kFontTimes20Height = 60;
inline constexpr int32_t kFontArial15Width = 128, kFontArial15Height = 70;

// The record of one glyph from its source values, for a width × height bitmap.
GlyphMetrics glyph_metrics_from_source(uint16_t s, uint16_t t, uint16_t w, uint16_t h, int16_t x, int16_t y, uint16_t a,
                                       int32_t width, int32_t height);

// Fills the 95 records and/or the bitmap of one font from its source data; either may be null and
// that half is skipped. bitmap must hold the font's width × height bytes.
void build_font(const PackedFont& source, GlyphMetrics* glyphs, uint8_t* bitmap);
void build_font_times14(GlyphMetrics* glyphs, uint8_t* bitmap);
void build_font_times20(GlyphMetrics* glyphs, uint8_t* bitmap);
void build_font_arial15(GlyphMetrics* glyphs, uint8_t* bitmap);

// The source data of a font by its texture index (0 times14, 1 times20, 2 arial15).
const PackedFont& packed_font_of(FontIndex index);

// One font unpacked, with its size.
BitmapFont build_bitmap_font(FontIndex index);

// The three fonts in texture order: times14, times20, arial15.
std::array<BitmapFont, kFontCount> build_bitmap_fonts();
