// The matrices of navigation as pure functions: turns about the pivot 3R in front of the eye, the
// screen positions of look-at space points, the decade length of the models' box, the projection
// for a zoom, the re-centring on a point under the cursor and the screen directions of the world
// axes. `camera.view` maps look-at space (axes parallel to the world's, the models' centre at
// (0, 0, -3R)) to eye space; every turn multiplies it on the left.
#pragma once

#include "overlays/decade_length.h"
#include "view/view_settings.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

// Rotations for column vectors by an angle in radians, built from the sine and cosine given.
// Rx: y' = y c - z s, z' = y s + z c. Ry: x' = x c + z s, z' = -x s + z c. Rz: x' = x c - y s, y' = x s + y c.
glm::mat3 rotation_x(float sine, float cosine);
glm::mat3 rotation_y(float sine, float cosine);
glm::mat3 rotation_z(float sine, float cosine);

// The same with sine and cosine taken in double precision and rounded to single.
glm::mat3 rotation_x(double angle);
glm::mat3 rotation_y(double angle);
glm::mat3 rotation_z(double angle);

// T(P) x rotation x T(-P) with the pivot P = (0, 0, -3R): the upper 3 x 3 part is the rotation,
// the translation rotation x (0, 0, 3R) - (0, 0, 3R). The pivot stays where it is.
glm::mat4 turn_about_pivot(const glm::mat3& rotation, float view_radius);

// The turn of a left drag by (dx, dy) pixels in a window of width x height pixels (both > 0):
// a = dy x 4pi / height about X, then b = dx x 4pi / width about Y, single precision, so that a drag
// across the whole window turns by 720 degrees.
glm::mat4 mouse_drag_turn(int32_t dx, int32_t dy, int32_t width, int32_t height, float view_radius);


// The window pixel (origin top left, y down) of a point of look-at space under projection x view.
glm::vec2 look_at_screen_position(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& p,
                                  int32_t width, int32_t height);

// The screen vectors in pixels of the world axes X, Y and Z: the position of d x e_k minus that of
// the origin, both points of look-at space, under the main camera's projection and view.
std::array<glm::vec2, 3> axis_screen_vectors(const CameraMatrices& camera, float decade, int32_t width,
                                             int32_t height);

// The main camera's orthographic projection for a zoom of `zoom_scale` model units per pixel:
// half extents width / 2 x s and height / 2 x s, far plane 5R, Y flipped.
glm::mat4 orthographic_projection(int32_t width, int32_t height, float zoom_scale, float view_radius);

// The view after a right click at window pixel (x, y) whose depth read gave `depth`: the eye-space
// point under the cursor (for depth 1.0, no surface, the look-at target instead) moves onto the
// pivot, in the middle of the window at depth 3R; the rotation stays.
glm::mat4 recentred_view(const glm::mat4& projection, const glm::mat4& view, int32_t x, int32_t y, float depth,
                         int32_t width, int32_t height, float view_radius);

// The screen direction in pixels and the depth difference of each world axis, seen through the
// main projection and the gizmo's placement G = view x model x model2:
// for c = projection x G x (p, 1), the triple ((c.x / c.w x 0.5 + 0.5) W, (c.y / c.w x 0.5 + 0.5) H,
// c.z / c.w) of d x e_k minus that of the origin.
std::array<glm::vec3, 3> axis_view_directions(const glm::mat4& projection, const CameraMatrices& gizmo, float decade,
                                              int32_t width, int32_t height);
