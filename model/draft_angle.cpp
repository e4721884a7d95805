/*
 * Computes facet draft angles: an axis code becomes a unit vector, the angle between it and the
 * normal is the acos of their normalised dot product, and ModelSet looks up a facet's stored
 * normal before running the same computation.
 */
#include "model/draft_angle.h"

#include "model/model_set.h"

#include <cmath>
#include <limits>

namespace {

// Degrees per radian as the draft pick has always used it (slightly below 180 / pi).
constexpr double kDegreesPerRadian = 57.29577791868205;

float length_of(glm::vec3 v)
{
    return std::sqrt((v.y * v.y + v.x * v.x) + v.z * v.z);
}

} // namespace

glm::vec3 draft_axis_vector(int32_t axis)
{
    switch (axis) {
    case 1:
        return {1.0f, 0.0f, 0.0f};
    case 2:
        return {0.0f, 1.0f, 0.0f};
    default:
        return {0.0f, 0.0f, 1.0f};
    }
}

float draft_angle_of_normal(glm::vec3 normal, bool flip, int32_t axis, bool negate)
{
    const glm::vec3 a = draft_axis_vector(axis);
    const glm::vec3 n = flip ? -normal : normal;
    const float dot = (n.y * a.y + n.x * a.x) + n.z * a.z;
    // A zero normal divides zero by zero, so cosine and the returned angle become NaN; the axis
    // vector always has length 1.
    const float cosine = dot / (length_of(n) * length_of(a));
    const float theta = std::acos(cosine);
    const float degrees = static_cast<float>(static_cast<double>(theta) * kDegreesPerRadian);
    // Normal (0, 0, 1) on Z gives theta 0 and a result of 90; a normal perpendicular to the axis
    // gives close to 0.
    float result = static_cast<float>(90.0 - static_cast<double>(degrees));
    if (negate) {
        result = static_cast<float>(static_cast<double>(result) * -1.0);
    }
    return result;
}

float ModelSet::draft_angle_of_facet(int32_t model_index, int32_t facet_index, bool flip, int32_t axis, bool negate) const
{
    // A pick made before the store changed may name a facet that no longer exists.
    if (model_index < 0 || model_index >= model_count || facet_index < 0 || facet_index >= model_facet_count[model_index]) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const size_t base = static_cast<size_t>(first_facet(model_index) + facet_index) * kFloatsPerFacet;
    if (base + kFloatsPerFacet > vertices.size()) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // The normal is taken from the first vertex's slots, floats 3 to 5 of the facet.
    const glm::vec3 normal{vertices[base + 3], vertices[base + 4], vertices[base + 5]};
    return draft_angle_of_normal(normal, flip, axis, negate);
}
