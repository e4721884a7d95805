/*
 * Builds the vertex arrays of the gradation panel: the colour bar as pairs of coloured triangles
 * and its labels as glyph quads. gradation_band_edge splits the panel height below a top margin
 * into equal bands. gradation_bar_vertices turns each band into six vertices, converting panel
 * pixels to device coordinates with to_device. gradation_bar_labels places each label with
 * gradation_label_baseline and writes it with emit_text into one zero-filled buffer, each label
 * following the glyphs of the one before.
 */
#include "overlays/gradation_bar.h"

#include "render/fonts/glyph_quads.h"

#include <array>
#include <cmath>

namespace {

struct Rgb {
    float r, g, b;
};

// Colours given to a band's top-edge and bottom-edge vertices.
struct Band {
    Rgb top;
    Rgb bottom;
};

// Band 0 (+4 to +3.5 degrees) at the top to band 15 (-3.5 to -4) at the bottom. The colour jumps at
// 0 degrees, and bands 12 and 13 do not quite meet.
constexpr std::array<Band, kGradationBandCount> kBands = {{
    {{0.0f, 0.0f, 1.0f}, {0.0f, 0.65f, 0.95f}},
    {{0.0f, 0.65f, 0.95f}, {0.0f, 1.0f, 1.0f}},
    {{0.0f, 1.0f, 1.0f}, {0.1f, 0.95f, 0.6f}},
    {{0.1f, 0.95f, 0.6f}, {0.0f, 1.0f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {0.7f, 0.95f, 0.0f}},
    {{0.7f, 0.95f, 0.0f}, {1.0f, 1.0f, 0.0f}},
    {{1.0f, 1.0f, 0.0f}, {0.95f, 0.65f, 0.0f}},
    {{0.95f, 0.65f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    {{0.7f, 0.3f, 0.3f}, {0.68f, 0.55f, 0.3f}},
    {{0.68f, 0.55f, 0.3f}, {0.7f, 0.7f, 0.3f}},
    {{0.7f, 0.7f, 0.3f}, {0.57f, 0.68f, 0.3f}},
    {{0.57f, 0.68f, 0.3f}, {0.3f, 0.7f, 0.3f}},
    {{0.3f, 0.7f, 0.3f}, {0.35f, 0.68f, 0.42f}},
    {{0.3f, 0.68f, 0.42f}, {0.35f, 0.7f, 0.7f}},
    {{0.3f, 0.7f, 0.7f}, {0.3f, 0.45f, 0.68f}},
    {{0.3f, 0.45f, 0.68f}, {0.3f, 0.3f, 0.7f}},
}};

// The bar spans x 0 to kBarRight in panel pixels, and the bands start kBarTop pixels below the
// panel's top edge.
constexpr double kBarRight = 8.0;
constexpr double kBarTop = 40.0;

// pen_x is where the text starts; f and c are the factor and offset passed to
// gradation_label_baseline.
struct Label {
    const char* text;
    double pen_x;
    double f;
    double c;
};

constexpr std::array<Label, 9> kLabels = {{
    {"-4.00", 26, 1.0, 24},
    {"-3.00", 26, 0.875, 30},
    {"-2.00", 26, 0.75, 33},
    {"-1.00", 26, 0.625, 33},
    {" 0.00", 28, 0.5, 33},
    {"+1.00", 26, 0.375, 33},
    {"+2.00", 26, 0.25, 33},
    {"+3.00", 26, 0.125, 33},
    {"+4.00", 26, 0.0, 35},
}};

constexpr TextColour kLabelColour{0.0f, 0.0f, 0.0f};

// Maps 0 to -1 and size to +1; for example, 8 px on a 100 px wide panel gives 2 x 8 / 100 - 1 =
// -0.84.
float to_device(double pixel, int32_t size)
{
    return static_cast<float>(2.0 * pixel / size - 1.0);
}

} // namespace

// With panel_height 360, each band is (360 - 40) / 16 = 20 px high, so k 0 gives 40 and k 16 gives
// 360.
double gradation_band_edge(int32_t panel_height, int32_t k)
{
    return (static_cast<double>(panel_height) - kBarTop) * k / kGradationBandCount + kBarTop;
}

std::vector<float> gradation_bar_vertices(int32_t panel_width, int32_t panel_height)
{
    std::vector<float> vertices;
    // 96 vertices of five floats each, so 480 floats.
    vertices.reserve(static_cast<size_t>(kGradationBarVertices) * kGradationBarVertexFloats);
    // Appends one vertex: x and y in device coordinates, then the colour.
    const auto put = [&](double x, double y, Rgb colour) {
        vertices.insert(vertices.end(),
                        {to_device(x, panel_width), to_device(y, panel_height), colour.r, colour.g, colour.b});
    };
    for (int32_t k = 0; k < kGradationBandCount; ++k) {
        // Band k's top edge is band k - 1's bottom edge, so neighbouring bands share their y with
        // no gap.
        const double top = gradation_band_edge(panel_height, k);
        const double bottom = gradation_band_edge(panel_height, k + 1);
        const Band& band = kBands[static_cast<size_t>(k)];
        // Two triangles cover the band's rectangle and share the bottom-left and top-right
        // corners.
        put(0, bottom, band.bottom);
        put(kBarRight, bottom, band.bottom);
        put(kBarRight, top, band.top);
        put(0, bottom, band.bottom);
        put(kBarRight, top, band.top);
        put(0, top, band.top);
    }
    return vertices;
}

int32_t gradation_label_baseline(int32_t panel_height, double f, double c)
{
    // With panel_height 335, label " 0.00" (f 0.5, c 33) gets 300 x 0.5 + 33 = 183. trunc rounds
    // toward zero, so a negative sum is rounded up rather than down.
    return static_cast<int32_t>(std::trunc((static_cast<double>(panel_height) - 35.0) * f + c));
}

GradationLabels gradation_bar_labels(std::span<const GlyphMetrics, kGlyphCount> glyphs, int32_t panel_width,
                                     int32_t panel_height)
{
    GradationLabels labels;
    // Sized for all 45 glyphs before any label is written, so each subspan below has room and
    // unwritten quads stay zero.
    labels.vertices.assign(static_cast<size_t>(kGradationLabelGlyphs) * kGlyphQuadFloats, 0.0f);
    const TextTarget panel{static_cast<double>(panel_width), static_cast<double>(panel_height)};
    for (const Label& label : kLabels) {
        // The write position comes from the glyph count emit_text has returned so far, so labels
        // follow one another in kLabels order.
        const size_t offset = static_cast<size_t>(labels.glyph_count) * kGlyphQuadFloats;
        const double baseline = gradation_label_baseline(panel_height, label.f, label.c);
        labels.glyph_count += emit_text(glyphs, label.text, label.pen_x, baseline, panel, kLabelColour,
                                        std::span<float>(labels.vertices).subspan(offset));
    }
    return labels;
}
