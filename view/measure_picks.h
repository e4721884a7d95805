// The three picks of a measurement click: a point, a line or a plane resolved from the candidate
// pixels near the release point. Each is a pure function of the running measurement, the scene
// (facets and boxes of the store, the camera and window, the section) and the candidates; on
// success it writes its entries of `picks` and `pick_kind` from `measure_step` on and advances
// the step, otherwise it changes nothing.
//
// A model point snaps when its window position (project_to_window) lies less than kSnapPixels
// from the release point in x and in y.
#pragma once

#include "view/pick_candidates.h"
#include "view/view_settings.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>

struct ModelSet;

inline constexpr float kSnapPixels = 7.0f;

// What the picks read besides the running measurement.
struct MeasureScene {
    const ModelSet& models;
    const CameraMatrices& camera;
    int32_t window_width;
    int32_t window_height;
    int32_t bounding_mode;    // 1: box edges belong to the box of all models
    int32_t section_plane;    // 0 off, 1 XY, 2 YZ, 3 ZX
    float section_position;
};

// Resolves a point, in phases; the first phase that finds one ends it, and within a phase the
// last match in candidate order wins.
// 1. Section on: each section-segment candidate picks the segment's start or end when near, else
//    the point of the segment under the release point along its longer window axis (kind 24).
//    A candidate whose facet yields no segment, or whose ends share one window point, is skipped.
// 2. Each facet candidate: its first near vertex (V0, V1, V2).
// 3. With at least two box-edge candidates: every near corner of the box of all models (bounding
//    mode 1) or of the box of each candidate's model (facet, box or segment candidates only).
// Adds 1 to measure_step.
bool pick_measure_point(MeasureState& measure, const MeasureScene& scene, glm::vec2 release,
                        std::span<const PickCandidate> candidates);

// Resolves a line (start, end), the first phase with a result giving it:
// 1. Section on: the first section-segment candidate whose facet yields a segment; else the first
//    reference-line candidate whose axis lies in the section plane, as drawn.
// 2. The first facet candidate with an edge the release point lies on: |c - s0| + |c - s1| - |s0 -
//    s1| < 1 pixel for the edge's window ends, edges tried V0-V1, V1-V2, V2-V0.
// 3. The first box-edge candidate with an edge id 0 to 11: that edge of its box.
// Adds 2 to measure_step and orders the ends of the two lines once the second is in.
bool pick_measure_line(MeasureState& measure, const MeasureScene& scene, glm::vec2 release,
                       std::span<const PickCandidate> candidates);

// Resolves a plane in modes 4 and 9: the first facet candidate with an area gives its three
// vertices and the unit normal of their winding order (facet_unit_normal), not the normal stored
// with the facet, into entries 1 to 4 (mode 4) or 4 x measure_step on (mode 9). Adds 1 to
// measure_step.
bool pick_measure_plane(MeasureState& measure, const MeasureScene& scene, std::span<const PickCandidate> candidates);

// The three vertices and the stored normal of facet `facet` of model `model`; false when the
// store holds no such facet.
bool facet_of_model(const ModelSet& models, int32_t model, int32_t facet, glm::vec3 (&vertices)[3],
                    glm::vec3& stored_normal);

// Corner i (0 to 7) of the box with the given centre and size: the maximum on x when bit 0 of i
// is 1, on y by bit 1, on z by bit 2, else the minimum; centre +- size / 2 in single precision.
glm::vec3 box_corner(const glm::vec3& centre, const glm::vec3& size, int32_t corner);

// The corners each box edge id joins, and the ends of the section reference line along an axis.
struct CornerPair {
    int32_t start;
    int32_t end;
};
inline constexpr CornerPair kBoxEdgeCorners[12] = {{0, 1}, {4, 5}, {2, 3}, {6, 7}, {0, 2}, {4, 6},
                                                  {1, 3}, {5, 7}, {0, 4}, {2, 6}, {1, 5}, {3, 7}};

// The reference line along axis (0 X, 1 Y, 2 Z) in the section plane at position, reaching 5 %
// of the largest size of the union box beyond it at both ends; false for an axis that does not
// lie in the plane.
bool reference_line(int32_t section_plane, int32_t axis, float position, const glm::vec3& union_min,
                    const glm::vec3& union_max, float union_max_size, glm::vec3& start, glm::vec3& end);
