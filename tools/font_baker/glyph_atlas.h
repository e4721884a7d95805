// Places glyphs in a font bitmap and draws the bitmap. Pure.
#pragma once

#include "tools/font_baker/baked_glyph.h"

#include <cstdint>
#include <span>
#include <vector>

// Shelf packing, tallest glyphs first: boxes stay inside columns and rows 1 to size - 2 (the
// outermost texels stay blank) and keep one blank texel between each other, so that linear
// filtering never mixes two glyphs. Blank glyphs are not placed (s = t = 0). Sets s and t of
// every glyph and returns the rows used including the top border; false when the glyphs do not
// fit a width × height bitmap.
bool place_glyphs(std::span<BakedGlyph> glyphs, int32_t width, int32_t height, int32_t& rows_used);

// The width × height bitmap with every placed glyph's coverage at its (s, t), each coverage value
// reduced to a packable level value.
std::vector<uint8_t> draw_glyph_bitmap(std::span<const BakedGlyph> glyphs, int32_t width, int32_t height);
