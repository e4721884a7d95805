// A glyph table made up for the tests: every character has its own pixel rectangle, texture
// rectangle and advance, so that a quad tells which glyph it came from and where its pen stood.
#pragma once

#include "render/fonts/glyph_quads.h"

#include <array>

// Glyph c: x0 = c % 3, y0 = c % 5 - 2 (some above the pen line), 7 + c % 4 wide, 11 + c % 2 high,
// advance 8 + c % 6, texture rectangle from (c / 128, c / 256) 1/64 wide and 1/32 high.
inline std::array<GlyphMetrics, kGlyphCount> synthetic_glyphs()
{
    std::array<GlyphMetrics, kGlyphCount> glyphs{};
    for (int c = kFirstGlyphCode; c <= kLastGlyphCode; ++c) {
        GlyphMetrics& g = glyphs[static_cast<size_t>(c - kFirstGlyphCode)];
        g.x0 = static_cast<int16_t>(c % 3);
        g.y0 = static_cast<int16_t>(c % 5 - 2);
        g.x1 = static_cast<int16_t>(g.x0 + 7 + c % 4);
        g.y1 = static_cast<int16_t>(g.y0 + 11 + c % 2);
        g.advance_int = 8 + c % 6;
        g.s0 = static_cast<float>(c) / 128.0f;
        g.t0 = static_cast<float>(c) / 256.0f;
        g.s1 = g.s0 + 1.0f / 64.0f;
        g.t1 = g.t0 + 1.0f / 32.0f;
    }
    return glyphs;
}

inline const GlyphMetrics& synthetic_glyph(const std::array<GlyphMetrics, kGlyphCount>& glyphs, char c)
{
    return glyphs[static_cast<size_t>(c - kFirstGlyphCode)];
}

// The pen position a glyph quad was written from, back in pixels of a width x height target:
// its top-left vertex less the glyph's offsets.
struct Pen {
    double x;
    double y;
};
inline Pen pen_of_quad(const float* quad, const GlyphMetrics& glyph, double width, double height)
{
    return {(quad[0] + 1.0) * width / 2.0 - glyph.x0, (quad[1] + 1.0) * height / 2.0 - glyph.y0};
}
