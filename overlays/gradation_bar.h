// The explanation panel of the draft colouring, at the window's top-right corner: a bar of 16
// colour bands from +4 degrees at the top to -4 at the bottom, 0.5 degree each, and its nine labels
// "+4.00" to "-4.00". Both arrays are in normalised device coordinates of the panel's own viewport,
// panel_width x panel_height pixels: a panel pixel (px, py) becomes (2 px / width - 1, 2 py / height - 1).
#pragma once

#include "render/fonts/bitmap_font.h"

#include <cstdint>
#include <span>
#include <vector>

inline constexpr int32_t kGradationBandCount = 16;
// Two triangles per band, five floats (x, y, r, g, b) per vertex.
inline constexpr int32_t kGradationBarVertices = 96;
inline constexpr int32_t kGradationBarVertexFloats = 5;
// Nine labels of five characters.
inline constexpr int32_t kGradationLabelGlyphs = 45;

// y of band edge k (0 to 16) in panel pixels: (panel_height - 40) x k / 16 + 40, in double.
double gradation_band_edge(int32_t panel_height, int32_t k);

// The bar from x 0 to 8: band k between edges k and k + 1 as the vertices (0, bottom), (8, bottom),
// (8, top), (0, bottom), (8, top), (0, top), those at the top in the band's top colour and those at
// the bottom in its bottom colour. 96 vertices.
std::vector<float> gradation_bar_vertices(int32_t panel_width, int32_t panel_height);

// Baseline of a label in panel pixels: (panel_height - 35) x f + c in double, truncated.
int32_t gradation_label_baseline(int32_t panel_height, double f, double c);

struct GradationLabels {
    // Room for 45 glyphs (seven floats per vertex, six vertices per glyph), zero where none was written.
    std::vector<float> vertices;
    int32_t glyph_count = 0;
};

// The nine labels from "-4.00" at the bottom to "+4.00" at the top, in black, one after another.
GradationLabels gradation_bar_labels(std::span<const GlyphMetrics, kGlyphCount> glyphs, int32_t panel_width,
                                     int32_t panel_height);
