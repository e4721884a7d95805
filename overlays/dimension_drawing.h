// One dimension of a box drawn in window pixels as a technical drawing does: two extension lines
// off the ends of a box edge, the dimension line with an open arrowhead at each end, and a framed
// label holding the axis letter and the length. The label text of a length. Pure.
//
// Everything is computed in pixels (origin at the window's top-left corner, y down) and written as
// device coordinates of the whole window, x = 2 px / W - 1, y = 2 py / H - 1.
#pragma once

#include "overlays/window_projection.h"
#include "render/fonts/glyph_quads.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Floats each dimension takes in the five arrays; the label number takes one glyph quad per
// character.
inline constexpr int32_t kDimensionLineFloats = 28;   // 7 lines of in2pos
inline constexpr int32_t kDimensionFillFloats = 12;   // 2 triangles of in2pos
inline constexpr int32_t kDimensionFrameFloats = 20;  // 5 lines of in2pos
inline constexpr int32_t kDimensionLetterFloats = kGlyphQuadFloats;

// Room format_dimension_value needs, terminating zero included; a text has at most 12 characters.
inline constexpr size_t kDimensionTextCapacity = 16;

// The label text of a length, terminated by a zero byte, in the C locale whatever the process
// locale is; returns its length. The decimals follow the size of the value, compared in single
// precision and printed as a double: "%10.7f" from 0.01 to 0.1, "%9.6f" to 1, "%8.5f" for 0 and
// from 1 to 10, "%8.4f" to 100, "%8.3f" to 1000, "%8.2f" to 10000, "%12.5e" for anything else
// (below 0.01, from 10000, negative, not a number). Lower bounds are included, upper excluded.
int32_t format_dimension_value(float value, std::span<char, kDimensionTextCapacity> text);

// The five arrays of the dimensions of every box, and where each dimension's label starts in the
// text array. Dimension j = 3 k + a for box k (0 all models, 1 the selected model, 2 + i model i)
// and axis a; its parts start at j times the floats of the part above, its label at
// text_start[j] glyphs (the label lengths of the dimensions before it). What no dimension is drawn
// into stays zero.
struct DimensionArrays {
    std::vector<float> line;
    std::vector<float> fill;
    std::vector<float> frame;
    std::vector<float> letter;
    std::vector<float> text;
    std::vector<size_t> text_start; // one entry per dimension, then the total glyph count
};

// Zero arrays for 3 (n + 2) dimensions whose labels have the given lengths.
DimensionArrays make_dimension_arrays(std::span<const int32_t> label_lengths);

// What every dimension reads besides its own edge: the distance of the dimension line from the
// box edge (pixels), the window size and the label font.
struct DimensionStyle {
    float offset = 50.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::span<const GlyphMetrics, kGlyphCount> arial15;
};

// The screen geometry of one dimension, in pixels.
struct DimensionEdge {
    glm::vec2 a;      // the edge's first end
    glm::vec2 b;      // its second end
    glm::vec2 inward; // unit vector from the edge into the box; the dimension stands on the other side
    glm::vec2 along;  // unit vector from a towards b
};

// Writes dimension j of axis 0, 1 or 2 (letter X, Y or Z) into the arrays: the extension lines leave
// the edge 2 pixels off it and reach `offset` beyond, the dimension line stands at 0.8 offset with
// arrowheads 10 pixels long and 3 to each side, the label (9 n + 15 pixels wide, 16 high, for n
// characters) is centred 20 pixels beyond the line's middle with its top edge there. A dimension
// line of 3 pixels or less writes nothing.
void build_dimension_annotation(const DimensionEdge& edge, float value, int32_t dimension, int32_t axis,
                                const DimensionStyle& style, DimensionArrays& arrays);
