// What the processor puts into the shader programs' blocks (shader_interface.h): the initial
// contents of the uniform blocks, the camera products, the draft parameters, the light positions,
// the gizmo's view and the push-constant record of a draw. Pure functions.
#pragma once

#include "shaders/shader_interface.h"

#include <glm/vec3.hpp>

#include <cstdint>

// The main block as the view is constructed with it: identity matrices, no draft direction, draft
// range (-4, 0, 4, 0), the constant material and light colours, every light at (0, 0, 0, 1) and
// shininess (25, 0, 0, 0).
buf make_initial_uniform_block();

// The coordinate block as the view is constructed with it: identity matrices.
CoordinateBuf make_initial_coordinate_block();

// ((projection x view) x model) x model2, the `mvp` of a camera.
glm::mat4 model_view_projection(const glm::mat4& projection, const glm::mat4& view, const glm::mat4& model,
                                const glm::mat4& model2);

// (view x model) x model2, the `mv` of a camera.
glm::mat4 model_view(const glm::mat4& view, const glm::mat4& model, const glm::mat4& model2);

// The unit vector of a draft axis (1 X, 2 Y, 3 Z); (0, 0, 0, 0) for any other axis.
glm::vec4 draft_direction(int32_t draft_axis);

// The draft scale (-4, 0, 4) in degrees with w = 1 while the draft direction is inverted, else 0.
glm::ivec4 draft_range(bool draft_inverse);

// Writes `draftDirection` and `draftRange`.
void set_draft_parameters(buf& ubo, int32_t draft_axis, bool draft_inverse);

// Places the four lights in eye space relative to `max_size`, the largest extent of the box around
// all loaded models.
void set_light_positions(buf& ubo, float max_size);

// The gizmo camera's view: the main view `main_view` with its translation replaced so that the gizmo
// turns with the main view about the eye-space point (0, 0, -6 x gizmo_axis_length), without the
// main view's pan and zoom.
glm::mat4 gizmo_view(const glm::mat4& main_view, int32_t gizmo_axis_length);

// +1 for the half of the models the section keeps, -1 while the section side is inverted.
float section_inverse_sign(bool section_inverse);

// The push-constant record of a draw or a section pass: cleared, then `color`, the extents of the
// box around all models (`v4SizeVisible`, w 0), the section plane code, position and side, and
// `fNormalInverse` (+1, or -1 for the back faces).
PushConstants make_push_constants(const glm::vec4& color, const glm::vec3& union_size, int32_t section_plane,
                                  float section_position, float section_inverse, float normal_inverse);
