// The standard views a left drag snaps to when it ends close to one, and the exact orientation each
// of them sets. A standard view shows one world axis end-on (its screen vector shorter than 4 % of
// the three together) and the other two along the screen's axes (unit screen directions beyond
// 0.98 in magnitude); there are eight per end-on axis, 24 in all.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <optional>

// Angles in degrees about X, then Y, then Z.
struct ViewAngles {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    bool operator==(const ViewAngles&) const = default;
};

// The 24 standard views in the order they are tried: eight with X end-on, eight with Y, eight with Z.
const std::array<ViewAngles, 24>& standard_view_table();

// The standard view the screen vectors of the world axes X, Y and Z are close to, or none. Only the
// group of the first end-on axis (X, then Y, then Z) is tried, its rules in table order.
std::optional<ViewAngles> standard_view_near(const std::array<glm::vec2, 3>& axis_vectors);

// The view with its rotation set exactly to T(P) x Rx(ax) x Ry(ay) x Rz(az) x T(-P), each factor
// taken in double precision and the product rounded to single after each factor, and the pan of
// `view` kept: the look-at target keeps its x and y in eye space and is placed at the pivot depth.
glm::mat4 oriented_view(const glm::mat4& view, float view_radius, const ViewAngles& angles);
