// The draft scale stated apart from the programs: the colours at its nodes, -4 to +4 degrees in
// steps of 0.5, and what lies between; facet normals at a chosen draft angle; and the check that
// a colour the device computed is the scale's colour of an angle. Shared by the tests of the
// draft programs and of the draft passes.
#pragma once

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

// A unit normal at `draft` degrees to the plane perpendicular to the axis, turned by `azimuth`
// radians about it.
inline glm::vec3 normal_at_draft(int32_t axis, double draft, double azimuth) {
    const double t = draft * M_PI / 180.0;
    const glm::vec3 along(std::cos(t) * std::cos(azimuth), std::cos(t) * std::sin(azimuth), std::sin(t));
    switch (axis) {
    case 1:
        return glm::vec3(along.z, along.x, along.y);
    case 2:
        return glm::vec3(along.y, along.z, along.x);
    default:
        return along;
    }
}

// The scale's colours at its nodes, -4 to +4 degrees in steps of 0.5, and the colour the lower ramp
// tends to just below 0. A separate statement of the scale, independent of the program's bands.
inline const glm::vec3 kNodes[17] = {
    {0.3f, 0.3f, 0.7f},   {0.3f, 0.45f, 0.68f}, {0.3f, 0.7f, 0.7f},  {0.35f, 0.68f, 0.42f}, {0.3f, 0.7f, 0.3f},
    {0.57f, 0.68f, 0.3f}, {0.7f, 0.7f, 0.3f},   {0.68f, 0.55f, 0.3f}, {1.0f, 0.0f, 0.0f},   {0.95f, 0.65f, 0.0f},
    {1.0f, 1.0f, 0.0f},   {0.7f, 0.95f, 0.0f},  {0.0f, 1.0f, 0.0f},  {0.1f, 0.95f, 0.6f},  {0.0f, 1.0f, 1.0f},
    {0.0f, 0.65f, 0.95f}, {0.0f, 0.0f, 1.0f},
};
inline const glm::vec3 kJustBelowZero(0.7f, 0.3f, 0.3f);

// The colour of a draft angle by linear interpolation between the nodes (no snapping).
inline glm::vec3 node_colour(double d) {
    if (d >= 4.0) {
        return kNodes[16];
    }
    if (d <= -4.0) {
        return kNodes[0];
    }
    const double position = (d + 4.0) / 0.5;
    const int band = static_cast<int>(std::floor(position));
    const float t = static_cast<float>(position - band);
    const glm::vec3 upper = band == 7 ? kJustBelowZero : kNodes[band + 1];
    return kNodes[band] + (upper - kNodes[band]) * t;
}

// The device's arc cosine may be off by a few 1e-5 radians (Vulkan allows it; lavapipe's is a
// polynomial), so a colour computed from a normal is the scale's colour of an angle within this many
// degrees of the intended one.
inline constexpr double kDeviceAngleTolerance = 0.005;

// Checks that `actual` is the node colour of some angle within kDeviceAngleTolerance of `d`, for an
// angle d at least that far from a node (the scale is linear between nodes).
inline void expect_colour_of_angle(const glm::vec4& actual, double d) {
    const glm::vec3 a = node_colour(d - kDeviceAngleTolerance);
    const glm::vec3 b = node_colour(d + kDeviceAngleTolerance);
    const glm::vec3 low = glm::min(a, b) - glm::vec3(2e-5f);
    const glm::vec3 high = glm::max(a, b) + glm::vec3(2e-5f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(actual[c], low[c]) << "component " << c;
        EXPECT_LE(actual[c], high[c]) << "component " << c;
    }
    EXPECT_EQ(actual.a, 1.0f);
}
