/*
 * Turns the normal axis's screen vector into a per-pixel step along one screen direction, then
 * moves the section position by a drag and clamps it to the models' box.
 */
#include "view/section_drag.h"

#include <cmath>

namespace {

// d x (1 / v), the reciprocal in double precision rounded to single.
float per_pixel(float decade, float v)
{
    return decade * static_cast<float>(1.0 / static_cast<double>(v));
}

} // namespace

std::array<float, 2> section_drag_steps(const glm::vec2& v, float decade)
{
    if (v.x == 0.0f && v.y == 0.0f) {
        return {0.0f, 0.0f};
    }
    if (v.x == 0.0f) {
        return {0.0f, per_pixel(decade, v.y)};
    }
    if (v.y == 0.0f) {
        return {per_pixel(decade, v.x), 0.0f};
    }
    const float u = per_pixel(decade, v.x);
    const float w = per_pixel(decade, v.y);
    // With both components nonzero, the smaller step wins, which is the longer screen component;
    // e.g. v = (2, 8) and decade 10 give u = 5 and w = 1.25, so the result is (0, 1.25). Ties keep
    // x.
    if (std::fabs(u) > std::fabs(w)) {
        return {0.0f, w};
    }
    return {u, 0.0f};
}

float dragged_section_position(float position, int32_t dx, int32_t dy, const std::array<float, 2>& steps, float low,
                               float high)
{
    float p = (static_cast<float>(dy) * steps[1] + position) + static_cast<float>(dx) * steps[0];
    // High is applied before low, so if low exceeds high the result is low.
    if (p >= high) {
        p = high;
    }
    if (low >= p) {
        p = low;
    }
    return p;
}
