// The section drag: how far one pixel of mouse motion moves the section plane, and where a drag
// puts it. Exactly one screen direction moves the plane, the one along which the plane's normal
// axis shows longer; one pixel moves it by the model length one pixel of that axis represents.
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

// Model units per pixel in x and in y, from the screen vector (dx, dy) of the normal axis whose
// model length is `decade`. (0, 0) when the axis is seen end-on.
std::array<float, 2> section_drag_steps(const glm::vec2& normal_axis_vector, float decade);

// The position after a drag by (dx, dy) pixels: (dy x step[1] + position) + dx x step[0], then held
// within [low, high], the box of all models along the normal axis.
float dragged_section_position(float position, int32_t dx, int32_t dy, const std::array<float, 2>& steps, float low,
                               float high);
