// How a text becomes glyph quads, for every text the view draws (axis letters, caption, gradation
// labels, dimension labels). Pure: the quads are written into arrays the caller uploads.
//
// Each glyph is two triangles, six vertices of seven floats (x, y, u, v, r, g, b): x and y in
// normalised device coordinates of the target viewport (-1 at its left and top edges, +1 at its
// right and bottom edges), u and v in the font bitmap. Vertex order: (left, top), (right, top),
// (left, bottom), (left, bottom), (right, top), (right, bottom).
#pragma once

#include "render/fonts/bitmap_font.h"

#include <cstdint>
#include <span>
#include <string_view>

inline constexpr int32_t kGlyphQuadVertices = 6;
inline constexpr int32_t kGlyphVertexFloats = 7;
inline constexpr int32_t kGlyphQuadFloats = kGlyphQuadVertices * kGlyphVertexFloats;

struct TextColour {
    float r, g, b;
};

// Where a text goes: pen position in pixels of a viewport of width × height pixels (origin at its
// top-left corner, y downwards).
struct TextTarget {
    double viewport_width;
    double viewport_height;
};

// The record of a character; codes outside 32 to 126 take the space's record.
const GlyphMetrics& glyph_of(std::span<const GlyphMetrics, kGlyphCount> glyphs, char code);

// Writes the quad of one glyph with the pen at (pen_x, pen_y): its pixel rectangle is
// pen + (x0, y0) to pen + (x1, y1), and a pixel p maps to 2 p / size - 1.
void emit_glyph_quad(const GlyphMetrics& glyph, double pen_x, double pen_y, TextTarget target, TextColour colour,
                     std::span<float, kGlyphQuadFloats> out);

// Writes the quads of a text one after another from the start of out, the pen advancing by each
// glyph's advance_int; a space emits its quad like any other character. Stops when out has no
// room for another quad. Returns the number of glyphs written.
int32_t emit_text(std::span<const GlyphMetrics, kGlyphCount> glyphs, std::string_view text, double pen_x, double pen_y,
                  TextTarget target, TextColour colour, std::span<float> out);
