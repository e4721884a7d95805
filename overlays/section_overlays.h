// What the section plane adds to the scene besides its lines: the two reference lines where the
// plane meets the world's coordinate planes, drawn in the display colour or, for the file pick
// pass, as pick ids; and the pick surface, one quad per model in the plane around its cut, whose
// depth lets a read-back under the cursor meet the plane.
#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Two lines of two vertices (x, y, z, r, g, b).
inline constexpr int32_t kReferenceLineFloats = 24;
// Floats of one model's pick quad in the store (six vertices x, y, z), and in the pick surface
// (six vertices x, y, z and a zero normal).
inline constexpr int32_t kPickQuadFloats = 18;
inline constexpr int32_t kPickSurfaceFloatsPerModel = 36;

// The models' box the lines reach beyond by 5 % of its largest size at both ends.
struct ReferenceBox {
    glm::vec3 min;
    glm::vec3 max;
    float max_size;
};

// The reference lines of `plane` (1 XY, 2 YZ, 3 ZX) at `position` on its normal axis. Each line
// lies on the plane's trace of a world axis and is written only when the box reaches across the
// other in-plane axis's zero; a line not written, and both for any other plane, stay all zero.
//   XY: along X at y 0 (when the box spans y 0), along Y at x 0 (when it spans x 0), both at z = position.
//   YZ: along Y at z 0, along Z at y 0, at x = position.   ZX: along Z at x 0, along X at z 0, at y = position.
// Both vertices of a line carry `colour`.
std::array<float, kReferenceLineFloats> section_reference_lines(int32_t plane, float position, const ReferenceBox& box,
                                                                const glm::vec3& colour);

// The same lines, each in the pick colour (18, 0, a) / 255 with a the axis it runs along (0 X,
// 1 Y, 2 Z); the positions equal those of the display lines vertex for vertex.
std::array<float, kReferenceLineFloats> section_reference_lines_pick(int32_t plane, float position,
                                                                     const ReferenceBox& box);

// The pick surface: for each model in order, the six vertices of its quad each followed by the
// normal (0, 0, 0). A model whose section is empty contributes its quad of zeros.
std::vector<float> section_picksurface_vertices(std::span<const float[kPickQuadFloats]> quads);
