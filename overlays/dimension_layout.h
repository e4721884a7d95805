// Which boxes get dimensions and, for each of their three axes, which box edge carries the
// dimension and on which side of the box it stands. The choice follows the current screen
// directions of the world axes, so the dimensions run along the box's lowest edges as the view
// turns, unless the layout is frozen, when the codes chosen last are reused. Pure.
//
// Corner c of a box has x at the box's maximum when bit 0 is set, y when bit 1, z when bit 2.
// The edge code of an axis A is 4 p + 2 q + o: p and q pick one of the four edges parallel to A by
// the bounds of its two perpendicular axes P and Q, o whether the dimension stands off along P (0)
// or Q (1). Each height direction fixes P, Q, the tests that set the bits and the order of the axes.
#pragma once

#include "overlays/decade_length.h"

#include "model/model_set.h"
#include "overlays/dimension_drawing.h"
#include "view/view_settings.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>


// The screen vectors of the world axes: from the projected origin to the projected point at
// distance s along each axis, in pixels; their squared lengths and unit vectors ((0, 0) for a zero
// vector).
struct ScreenAxes {
    std::array<glm::vec2, 3> vector;
    std::array<float, 3> squared_length;
    std::array<glm::vec2, 3> unit;
};
ScreenAxes screen_axes(const CameraMatrices& camera, float s, float width, float height);

// The three axes in the order a height direction lays them out (0 X: Y, Z, X; 1 Y: Z, X, Y;
// 2 Z: X, Y, Z).
std::array<int32_t, 3> dimension_axis_order(int32_t height_direction);

// The automatic edge code of an axis for the screen axes; a component of exactly 0 makes its
// test false, and equal squared lengths stand the dimension off along P.
int32_t automatic_edge_code(int32_t height_direction, int32_t axis, const ScreenAxes& axes);

// An edge code decoded: the corners at its first and second end, the axis the dimension stands
// off along with the sign of the inward direction (+1 when the edge lies at that axis's minimum),
// and the sign of the edge direction along the axis.
struct DecodedEdge {
    int32_t corner_a;
    int32_t corner_b;
    int32_t offset_axis;
    int32_t inward_sign;
    int32_t along_sign;

    bool operator==(const DecodedEdge&) const = default;
};
DecodedEdge decode_edge_code(int32_t height_direction, int32_t axis, int32_t code);

// The label length of every dimension, three per box: the box of all models, the selected model's
// (0 without a selection) and each model's, from format_dimension_value.
void fill_dimension_label_lengths(const ModelSet& models, std::vector<int32_t>& lengths);

// What the layout reads of the view besides the store and the dimension settings.
struct DimensionView {
    CameraMatrices camera;
    DimensionStyle style; // the window size is the projection's too
};

// Lays out the three dimensions of box k (0 all models, 1 the selected model, 2 + i model i) from its
// projected corners and size. Automatic layout stores each axis's code in dimension_edge_code;
// a frozen layout decodes the stored codes, and a stored code outside 0 to 7 leaves its axis out.
// A height direction other than 0, 1 or 2 lays out nothing.
void layout_dimension_box(const std::array<WindowPoint, 8>& corners, const glm::vec3& size, int32_t box,
                          DimensionSettings& settings, const DimensionView& view, DimensionArrays& arrays);

// Lays out the boxes the first set switch chooses (all models, else the selected model, else each
// model) into the arrays.
void project_dimension_boxes(const ModelSet& models, DimensionSettings& settings, const DimensionView& view,
                             DimensionArrays& arrays);
