// A motion sample of the 3D mouse, and how the spacenavd daemon's motion event becomes one. The
// daemon reports the six deflections (x, y, z, rx, ry, rz) as integers of about +-350; the view
// takes a turn as an axis and an angle and a push as a vector and its length, in a right-handed
// frame with X to the right, Y up and Z towards the user. The sign of each of the six is a
// setting, since devices and daemon configurations differ.
#pragma once

#include <array>

struct SpaceMouseSample {
    // The turn: a unit axis and the angle, the length of the six deflections' rotation part.
    double axis_x = 0.0;
    double axis_y = 0.0;
    double axis_z = 0.0;
    double angle = 0.0;
    // The push and its length.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double length = 0.0;
};

// Signs applied to x, y, z, rx, ry, rz in this order; each +1 or -1.
using SpaceMouseAxisSigns = std::array<int, 6>;

// The daemon's z and rz point away from the user; the view's towards.
inline constexpr SpaceMouseAxisSigns kDefaultAxisSigns = {1, 1, -1, 1, 1, -1};

// The sample of one motion event: the translation is (x, y, z) with the signs applied and its
// length; the rotation vector r = (rx, ry, rz) with the signs applied gives the angle |r| and the
// axis r / |r| (the axis is 0 when r is).
SpaceMouseSample sample_from_motion(const std::array<int, 6>& deflections, const SpaceMouseAxisSigns& signs);
