// The orientation aids and the caption as float arrays: the coordinate gizmo's three axes, the
// origin axes, the letters X, Y and Z beside the tips of both, and the caption at the bottom left.
// Pure: the view uploads the arrays into their slots.
//
// Lines are in3pos_in3col (x, y, z, r, g, b per vertex, model units); letters and caption are glyph
// quads (render/fonts/glyph_quads.h) in device coordinates of the whole window.
#pragma once

#include "overlays/window_projection.h"
#include "render/fonts/glyph_quads.h"
#include "view/view_settings.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <span>

inline constexpr int32_t kAxisLineFloats = 36;      // three lines, two vertices of six floats
inline constexpr int32_t kAxisLetterFloats = 126;   // three glyph quads
inline constexpr int32_t kCaptionGlyphs = 16;       // room for "Zemri V2" and "ver.2.00"
inline constexpr int32_t kCaptionFloats = kCaptionGlyphs * kGlyphQuadFloats;

using Glyphs = std::span<const GlyphMetrics, kGlyphCount>;
using AxisColours = std::span<const glm::vec3, 3>;

// Side of the gizmo's square viewport at the window's top-left corner: 2L + 60 pixels (120 for
// the default L of 30).
int32_t gizmo_viewport_size(int32_t gizmo_axis_length);

// Three lines from the origin, X, Y, Z, each length long, in its axis colour.
std::array<float, kAxisLineFloats> gizmo_lines(int32_t length, AxisColours colours);

// Three lines through the origin, X, Y, Z, each from -length to +length, in its axis colour.
std::array<float, kAxisLineFloats> origin_lines(int32_t length, AxisColours colours);

// Where a gizmo letter stands off the tip of its axis, from the axis's start and tip in pixels of
// the gizmo's square: ((tip - start) - (10, 17)) / L x 10. An axis towards the viewer gets
// (-100 / L, -170 / L).
glm::dvec2 gizmo_letter_offset(WindowPoint start, WindowPoint tip, int32_t gizmo_axis_length);

// Where an origin letter stands off the tip of its axis: (tip - start) / R scaled by (7, 12), R the
// length in pixels of the axis across the screen. An axis in the screen plane pointing right gets
// (7, 0), one towards the viewer (0, 0). Without a length to scale by (R zero or not finite, as for
// models smaller than 1/1.2 units or a window without width) the letter takes no offset.
glm::dvec2 origin_letter_offset(WindowPoint start, WindowPoint tip, double pixel_length);

// The length in pixels of `length` model units across the screen: the horizontal distance from
// the projected origin to (length, 0, 0) projected with the camera's model-view whose entries at
// (column 0, row 0), (0, 2), (2, 0) and (2, 2) are 1, so that the rotation does not shorten it.
double origin_axis_pixel_length(const CameraMatrices& camera, int32_t length, float width, float height);

// The gizmo's letters: the tips projected with the gizmo camera into its square, each letter
// offset as above and drawn in font_times14 in the whole width x height window.
std::array<float, kAxisLetterFloats> gizmo_letters(const CameraMatrices& gizmo_camera, int32_t gizmo_axis_length,
                                                   Glyphs times14, float width, float height);

// The origin axes' letters at their positive tips, projected with the main camera.
std::array<float, kAxisLetterFloats> origin_letters(const CameraMatrices& camera, int32_t origin_axis_length,
                                                    Glyphs times14, float width, float height);

// The caption: "Zemri V2" from pen x 15 and "ver.2.00" from pen x 88, both on the line 25 pixels
// above the window's bottom, in font_times20. glyph_count is the number of glyphs written (16).
struct Caption {
    std::array<float, kCaptionFloats> floats{};
    int32_t glyph_count = 0;
};
Caption caption(Glyphs times20, float width, float height);
