/*
 * Turns one motion event's six integer deflections into a sample. Each deflection is negated where
 * its sign is negative. The first three become the push and its length, and the last three become
 * the turn's angle and unit axis.
 */
#include "platform/space_mouse_sample.h"

#include <cmath>

SpaceMouseSample sample_from_motion(const std::array<int, 6>& deflections, const SpaceMouseAxisSigns& signs)
{
    std::array<double, 6> v{};
    for (size_t i = 0; i < v.size(); ++i) {
        v[i] = static_cast<double>(deflections[i]) * (signs[i] < 0 ? -1.0 : 1.0);
    }
    SpaceMouseSample sample;
    sample.x = v[0];
    sample.y = v[1];
    sample.z = v[2];
    sample.length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    sample.angle = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
    if (sample.angle > 0.0) {
        sample.axis_x = v[3] / sample.angle;
        sample.axis_y = v[4] / sample.angle;
        sample.axis_z = v[5] / sample.angle;
    }
    return sample;
}
