// The wire boxes around the models as one float array of 514 boxes: box 0 around all models, box 1
// around the selected model, box i + 2 around model i. The same geometry serves the normal frame
// and the three picking passes; only the colours differ, chosen by a colour policy. Pure.
//
// A box is 12 edges as separate lines (24 vertices of x, y, z, r, g, b), each from its minimum end
// to its maximum end, grouped by axis: X lines, then Y lines, then Z lines.
#pragma once

#include "model/model_set.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int32_t kBoxCount = kMaxModels + 2;
inline constexpr int32_t kEdgesPerBox = 12;
inline constexpr int32_t kBoxVertices = 2 * kEdgesPerBox;
inline constexpr int32_t kBoxFloats = kBoxVertices * 6;
inline constexpr int32_t kBoxArrayFloats = kBoxCount * kBoxFloats; // 296,064 bytes

// One edge of a box, in storage order: its axis (0 X, 1 Y, 2 Z), whether the first and the second
// of the two other axes (taken in the order x, y, z) sit at their maximum, and the edge id the
// facet-B picking pass writes, 4 axis + 2 first + second.
struct BoxEdge {
    int32_t axis;
    bool first_at_max;
    bool second_at_max;
    int32_t id;
};
extern const std::array<BoxEdge, kEdgesPerBox> kBoxEdges;

// What the colours of the array encode.
enum class BoxColourPolicy {
    display,      // the box colour of the settings
    pick_file,    // (13, model index high byte, low byte) / 255
    pick_facet_A, // black: the high bits of the facet id are 0
    pick_facet_B, // (edge id, 0, 0) / 255
};

// The array of all 514 boxes for one policy, zero where no box is: box 0 from total_box while
// any model is loaded, box 1 from the selected model's box while one is selected, box i + 2 for
// every loaded model i.
std::vector<float> bounding_box_array(const ModelSet& models, BoxColourPolicy policy, const glm::vec3& display_colour);
