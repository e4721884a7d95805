/*
 * Builds the vertex and glyph arrays for two axis aids and a caption: coloured lines along X, Y
 * and Z, plus a letter quad near each axis tip, for a small gizmo square and for axes through the
 * origin. Both sets of lines come from axis_lines. Letters project the origin and each axis tip to
 * window points, turn the difference into a pen offset, and write one quad per axis into a fixed
 * slot. The caption puts two strings on one baseline.
 */
#include "overlays/axis_aids.h"

#include "overlays/coloured_vertex.h"

#include <cmath>

namespace {

constexpr char kAxisLetters[3] = {'X', 'Y', 'Z'};
// The letters keep their own colours whatever the axis colours are.
constexpr TextColour kLetterColours[3] = {{0.7f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.8f}};
constexpr TextColour kCaptionColour = {0.2f, 0.4f, 1.0f};
constexpr float kCaptionFirstPen = 15.0f;
constexpr float kCaptionSecondPen = 88.0f;
constexpr float kCaptionAboveBottom = 25.0f;

// Unit vector of axis k.
glm::vec3 axis(int k)
{
    glm::vec3 v(0.0f);
    v[k] = 1.0f;
    return v;
}

// Three lines along X, Y and Z from from_scale x length to length.
std::array<float, kAxisLineFloats> axis_lines(float from_scale, int32_t length, AxisColours colours)
{
    // Each of the three lines takes 12 floats as two coloured vertices. The first vertex starts at
    // float 12k, and the second goes where put_coloured_vertex's returned pointer points.
    std::array<float, kAxisLineFloats> out{};
    const float l = static_cast<float>(length);
    for (int k = 0; k < 3; ++k) {
        float* line = put_coloured_vertex(&out[static_cast<size_t>(12 * k)], axis(k) * (from_scale * l), colours[k]);
        put_coloured_vertex(line, axis(k) * l, colours[k]);
    }
    return out;
}

// Writes letter k with its pen at the tip plus the offset.
void put_letter(std::array<float, kAxisLetterFloats>& out, int k, Glyphs glyphs, WindowPoint tip, glm::dvec2 offset,
                float width, float height)
{
    // Letter k's quad fills slot k of out, so each call writes only its own letter.
    const TextTarget window{width, height};
    emit_glyph_quad(glyph_of(glyphs, kAxisLetters[k]), tip.x + offset.x, tip.y + offset.y, window, kLetterColours[k],
                    std::span<float, kGlyphQuadFloats>(&out[static_cast<size_t>(k) * kGlyphQuadFloats], kGlyphQuadFloats));
}

} // namespace

// The square is twice the axis length plus 60 pixels: an axis length of 50 gives 160.
int32_t gizmo_viewport_size(int32_t gizmo_axis_length) { return 2 * gizmo_axis_length + 60; }

std::array<float, kAxisLineFloats> gizmo_lines(int32_t length, AxisColours colours)
{
    // A from_scale of 0 starts each line at the origin.
    return axis_lines(0.0f, length, colours);
}

std::array<float, kAxisLineFloats> origin_lines(int32_t length, AxisColours colours)
{
    // A from_scale of -1 runs each line from minus to plus the length, through the origin.
    return axis_lines(-1.0f, length, colours);
}

glm::dvec2 gizmo_letter_offset(WindowPoint start, WindowPoint tip, int32_t gizmo_axis_length)
{
    const double l = gizmo_axis_length;
    // Subtracts 10 from x and 17 from y, then scales by 10 per axis length. With length 50, a tip
    // 60 pixels right of the origin gives an x offset of (60 - 10) / 50 * 10 = 10.
    return {((static_cast<double>(tip.x) - start.x) - 10.0) / l * 10.0,
            ((static_cast<double>(tip.y) - start.y) - 17.0) / l * 10.0};
}

glm::dvec2 origin_letter_offset(WindowPoint start, WindowPoint tip, double pixel_length)
{
    // A zero or non-finite length would make the divisions below give infinities or NaN, so the
    // letter sits at the tip instead.
    if (pixel_length == 0.0 || !std::isfinite(pixel_length)) {
        return {0.0, 0.0};
    }
    // The tip's distance from the origin as a fraction of the pixel length, times 7 in x and 12 in
    // y. A tip 100 pixels right with a pixel length of 100 gives an x offset of 7.
    return {(static_cast<double>(tip.x) - start.x) / pixel_length * 7.0,
            (static_cast<double>(tip.y) - start.y) / pixel_length * 12.0};
}

double origin_axis_pixel_length(const CameraMatrices& camera, int32_t length, float width, float height)
{
    // Only the projection and the combined view are set; the other matrices keep CameraMatrices'
    // defaults.
    CameraMatrices flattened;
    flattened.projection = camera.projection;
    glm::mat4 model_view = (camera.view * camera.model) * camera.model2;
    // Setting these four entries of the first and third columns to 1 makes the projected X length
    // independent of what the camera's matrices held there.
    model_view[0][0] = 1.0f;
    model_view[0][2] = 1.0f;
    model_view[2][0] = 1.0f;
    model_view[2][2] = 1.0f;
    flattened.view = model_view;
    const WindowPoint origin = project_to_window(flattened, glm::vec3(0.0f), width, height);
    const WindowPoint end = project_to_window(flattened, glm::vec3(static_cast<float>(length), 0.0f, 0.0f), width, height);
    // Only the horizontal distance counts, and fabs makes it positive whichever way the axis
    // points.
    return std::fabs(static_cast<double>(end.x) - origin.x);
}

std::array<float, kAxisLetterFloats> gizmo_letters(const CameraMatrices& gizmo_camera, int32_t gizmo_axis_length,
                                                   Glyphs times14, float width, float height)
{
    std::array<float, kAxisLetterFloats> out{};
    // The gizmo is projected into its own square, while its letters are written for the full
    // window size.
    const float square = static_cast<float>(gizmo_viewport_size(gizmo_axis_length));
    const float l = static_cast<float>(gizmo_axis_length);
    // The square starts at the window's corner, so its pixels are the window's.
    const WindowPoint start = project_to_window(gizmo_camera, glm::vec3(0.0f), square, square);
    for (int k = 0; k < 3; ++k) {
        const WindowPoint tip = project_to_window(gizmo_camera, axis(k) * l, square, square);
        put_letter(out, k, times14, tip, gizmo_letter_offset(start, tip, gizmo_axis_length), width, height);
    }
    return out;
}

std::array<float, kAxisLetterFloats> origin_letters(const CameraMatrices& camera, int32_t origin_axis_length,
                                                    Glyphs times14, float width, float height)
{
    std::array<float, kAxisLetterFloats> out{};
    const float l = static_cast<float>(origin_axis_length);
    const double pixel_length = origin_axis_pixel_length(camera, origin_axis_length, width, height);
    const WindowPoint start = project_to_window(camera, glm::vec3(0.0f), width, height);
    for (int k = 0; k < 3; ++k) {
        const WindowPoint tip = project_to_window(camera, axis(k) * l, width, height);
        put_letter(out, k, times14, tip, origin_letter_offset(start, tip, pixel_length), width, height);
    }
    return out;
}

Caption caption(Glyphs times20, float width, float height)
{
    Caption c;
    const TextTarget window{width, height};
    // The baseline sits 25 below the height: a 600-high window gives 575.
    const double baseline = static_cast<double>(height) - kCaptionAboveBottom;
    const std::span<float> all(c.floats);
    // The second string is written into the floats after the first's quads, and the two glyph
    // counts add up to the caption's total.
    c.glyph_count = emit_text(times20, "Zemri V2", kCaptionFirstPen, baseline, window, kCaptionColour, all);
    c.glyph_count += emit_text(times20, "ver.2.00", kCaptionSecondPen, baseline, window, kCaptionColour,
                               all.subspan(static_cast<size_t>(c.glyph_count) * kGlyphQuadFloats));
    return c;
}
