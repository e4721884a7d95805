// The constant source data of a bitmap font: a packed coverage bitmap and seven tables of
// per-glyph values, one entry per character 32 to 126. The three fonts of the view are baked at
// build time from TrueType faces (tools/font_baker) into generated source compiled into this
// library. packed_font.cpp unpacks and packs the bitmap stream; bitmap_font.h turns the tables
// into glyph records.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Characters 32 (space) to 126 (tilde), in code order.
inline constexpr int32_t kFirstGlyphCode = 32;
inline constexpr int32_t kLastGlyphCode = 126;
inline constexpr int32_t kGlyphCount = kLastGlyphCode - kFirstGlyphCode + 1;

struct PackedFont {
    int32_t width;                     // bitmap width W in texels
    int32_t height;                    // bitmap height H in texels
    std::span<const uint32_t> words;   // the packed bitmap, see packed_font.cpp
    std::array<uint16_t, kGlyphCount> s; // top-left texel of the glyph's box
    std::array<uint16_t, kGlyphCount> t;
    std::array<uint16_t, kGlyphCount> w; // box size in texels
    std::array<uint16_t, kGlyphCount> h;
    std::array<int16_t, kGlyphCount> x;  // offset of the box from the pen position in pixels
    std::array<int16_t, kGlyphCount> y;
    std::array<uint16_t, kGlyphCount> a; // advance in sixteenths of a pixel
};

// The baked fonts (generated source).
extern const PackedFont packed_font_times14;
extern const PackedFont packed_font_times20;
extern const PackedFont packed_font_arial15;

// The value a covered pixel of the given level (0 to 7) unpacks to: 31, 63, ..., 255.
constexpr uint8_t level_pixel_value(uint32_t level) { return static_cast<uint8_t>(level * 32 + 31); }

// The packable value nearest below an 8-bit coverage: 0 stays 0 (uncovered), anything else
// becomes the value of level coverage / 32.
constexpr uint8_t quantise_coverage(uint8_t coverage) { return coverage == 0 ? 0 : level_pixel_value(coverage >> 5); }

// Unpacks a stream into a width × height bitmap (row-major, row 0 first). The outermost rows and
// columns are set to 0 and carry no bits. False, with the pixels not reached left 0, when the
// bitmap holds fewer than width × height bytes or the stream ends before the last pixel.
bool unpack_font_bitmap(std::span<const uint32_t> words, int32_t width, int32_t height, std::span<uint8_t> bitmap);

// Packs the interior of a width × height bitmap into a stream that unpack_font_bitmap turns back
// into the same bitmap. Each pixel is packed as quantise_coverage(value), so the round trip is
// exact for bitmaps of packable values; the border pixels are not packed. An empty stream when
// the bitmap holds fewer than width × height bytes.
std::vector<uint32_t> pack_font_bitmap(std::span<const uint8_t> bitmap, int32_t width, int32_t height);
