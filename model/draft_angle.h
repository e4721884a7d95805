// Draft angle of a facet: 90 degrees less the angle between the facet's stored normal and an
// axis; positive when the normal has a positive component along the axis.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

// Axis codes: 1 X, 2 Y, anything else Z.
glm::vec3 draft_axis_vector(int32_t axis);

// Draft angle in degrees of a facet with this normal (any length; a zero normal gives NaN).
// flip reverses the normal before the angle is taken; negate reverses the sign of the result.
// Computed in single precision except the degree factor and the subtraction from 90, which are
// formed in double and rounded to float.
float draft_angle_of_normal(glm::vec3 normal, bool flip, int32_t axis, bool negate);
