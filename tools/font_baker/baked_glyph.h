// A glyph as the baker handles it: rendered coverage, metrics and its place in the font bitmap.
#pragma once

#include <cstdint>
#include <vector>

struct BakedGlyph {
    int32_t code = 0;      // character code, 32 to 126
    int32_t width = 0;     // coverage box in pixels (0 for a blank glyph such as the space)
    int32_t height = 0;
    int32_t offset_x = 0;  // box offset from the pen: x to the right,
    int32_t offset_y = 0;  // y down from the top of the text line
    int32_t advance_16 = 0; // advance in sixteenths of a pixel
    std::vector<uint8_t> coverage; // width × height, row-major
    int32_t s = 0;         // top-left texel of the box in the font bitmap, set by place_glyphs
    int32_t t = 0;
};
