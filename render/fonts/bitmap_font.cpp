// Glyph records and bitmaps of the three fonts from their baked source data.
#include "render/fonts/bitmap_font.h"

#include <cstddef>

namespace {

constexpr int32_t kAdvanceFractionBits = 4; // advances are in sixteenths of a pixel
constexpr float kAdvanceScale = 1.0f / 16.0f;
constexpr float kHalfTexel = 0.5f;

} // namespace

// Normalises texel positions by the bitmap size; for example, s = 10, w = 6 and width 128 give s0
// = 10/128 = 0.078125 and s1 = 16/128 = 0.125, and the widened s0f = 9.5/128.
GlyphMetrics glyph_metrics_from_source(uint16_t s, uint16_t t, uint16_t w, uint16_t h, int16_t x, int16_t y, uint16_t a,
                                       int32_t width, int32_t height)
{
    const float recip_width = 1.0f / static_cast<float>(width);
    const float recip_height = 1.0f / static_cast<float>(height);
    const float fs = s, ft = t, fw = w, fh = h, fx = x, fy = y;

    GlyphMetrics g{};
    g.s0 = fs * recip_width;
    g.t0 = ft * recip_height;
    g.s1 = (fs + fw) * recip_width;
    g.t1 = (ft + fh) * recip_height;
    g.x0 = x;
    g.y0 = y;
    g.x1 = static_cast<int16_t>(x + w);
    g.y1 = static_cast<int16_t>(y + h);
    // Adding 8 before shifting rounds to the nearest whole pixel, with halves rounded up: a = 40
    // (2.5 px) gives 48 >> 4 = 3, and a = 39 gives 47 >> 4 = 2.
    g.advance_int = (static_cast<int32_t>(a) + (1 << (kAdvanceFractionBits - 1))) >> kAdvanceFractionBits;
    g.s0f = (fs - kHalfTexel) * recip_width;
    g.t0f = (ft - kHalfTexel) * recip_height;
    g.s1f = (fs + fw + kHalfTexel) * recip_width;
    g.t1f = (ft + fh + kHalfTexel) * recip_height;
    // The "f" corners grow the quad by half a pixel on each side, matching the half-texel growth
    // of the texture rectangle above.
    g.x0f = fx - kHalfTexel;
    g.y0f = fy - kHalfTexel;
    g.x1f = fx + fw + kHalfTexel;
    g.y1f = fy + fh + kHalfTexel;
    g.advance = static_cast<float>(a) * kAdvanceScale;
    return g;
}

void build_font(const PackedFont& source, GlyphMetrics* glyphs, uint8_t* bitmap)
{
    if (glyphs) {
        for (int32_t k = 0; k < kGlyphCount; ++k)
            glyphs[k] = glyph_metrics_from_source(source.s[k], source.t[k], source.w[k], source.h[k], source.x[k],
                                                  source.y[k], source.a[k], source.width, source.height);
    }
    if (bitmap) {
        const size_t size = static_cast<size_t>(source.width) * static_cast<size_t>(source.height);
        unpack_font_bitmap(source.words, source.width, source.height, std::span<uint8_t>(bitmap, size));
    }
}

void build_font_times14(GlyphMetrics* glyphs, uint8_t* bitmap) { build_font(packed_font_times14, glyphs, bitmap); }
void build_font_times20(GlyphMetrics* glyphs, uint8_t* bitmap) { build_font(packed_font_times20, glyphs, bitmap); }
void build_font_arial15(GlyphMetrics* glyphs, uint8_t* bitmap) { build_font(packed_font_arial15, glyphs, bitmap); }

// Any index other than 1 or 2 falls through to times14.
const PackedFont& packed_font_of(FontIndex index)
{
    switch (index) {
    case font_index_times20:
        return packed_font_times20;
    case font_index_arial15:
        return packed_font_arial15;
    case font_index_times14:
    default:
        return packed_font_times14;
    }
}

BitmapFont build_bitmap_font(FontIndex index)
{
    const PackedFont& source = packed_font_of(index);
    BitmapFont font;
    font.width = source.width;
    font.height = source.height;
    // The bitmap is sized and zeroed to width × height before build_font, which meets that
    // function's size precondition.
    font.bitmap.assign(static_cast<size_t>(source.width) * static_cast<size_t>(source.height), 0);
    build_font(source, font.glyphs.data(), font.bitmap.data());
    return font;
}

std::array<BitmapFont, kFontCount> build_bitmap_fonts()
{
    // The braces list the fonts in texture order, so index k of the array matches FontIndex k.
    return {build_bitmap_font(font_index_times14), build_bitmap_font(font_index_times20),
            build_bitmap_font(font_index_arial15)};
}
