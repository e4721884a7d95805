// The projections of the view for a window size, as pure functions: the orthographic projection
// with depth from zero to one and Y pointing down, and what a resize computes for the main camera
// and the coordinate gizmo, fitting the view to the models or keeping its zoom.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

// GLM's right-handed orthographic projection with depth 0..1, near plane 0 and far plane far_plane,
// with the element in column 1, row 1 negated (the framebuffer's Y axis points down).
glm::mat4 ortho_y_flipped(float left, float right, float bottom, float top, float far_plane);

// The view matrix with its translation replaced so that it turns about the eye-space point
// (0, 0, depth): the translation t becomes t - view x (0, 0, depth, 1) + (0, 0, depth).
glm::mat4 recentre_view(const glm::mat4& view, float depth);

// Whether a window of this size can be drawn into; nothing is resized or drawn without an area.
inline bool window_has_area(int32_t width, int32_t height) { return width > 0 && height > 0; }

// What a resize reads. width and height are the window's size in pixels and must have an area.
struct ResizeInput {
    int32_t width = 0;
    int32_t height = 0;
    int32_t gizmo_axis_length = 30; // pixels
    float default_view_radius = 200.0f;
    bool fit = false;
    // The models: whether any is loaded, the centre and the largest edge of the box around them.
    bool has_models = false;
    glm::vec3 models_centre = glm::vec3(0.0f);
    float models_max_size = 0.0f;
    // The main camera as it is.
    glm::mat4 view = glm::mat4(1.0f);
    glm::mat4 model = glm::mat4(1.0f);
    float zoom_scale = 1.0f;
    float view_radius = 1.0f;
    int32_t origin_axis_length = 20;
};

// What a resize sets. model2 of both cameras becomes identity.
struct ResizeResult {
    glm::mat4 gizmo_projection;
    glm::mat4 gizmo_view;
    glm::mat4 gizmo_model;
    glm::vec3 gizmo_eye;
    glm::vec3 gizmo_centre;

    glm::mat4 projection;
    glm::mat4 view;
    glm::mat4 model;
    glm::vec3 eye;
    glm::vec3 centre;
    float zoom_scale;
    float view_radius;
    int32_t origin_axis_length;
    // With models the lights are placed around the models' largest edge; without, they stay.
    bool place_lights;
    float light_radius;
    // A fit rebuilds everything; a kept zoom rebuilds only what depends on the window size.
    bool full_rebuild;
};

// The cameras after a resize:
// - no model: the default view radius R, zoom R x 1.4 / min(W, H), eye 3R in front of the origin,
//   far plane 5R, origin axes 20 long, the view's turning point re-centred 3R ahead;
// - models and fit: the same around the models' box (R its largest edge, the eye 3R in front of
//   its centre), origin axes trunc(1.2R);
// - models without fit: centre, eye and lights follow the models, the zoom, radius, view and
//   placement stay, and only the projection is computed again for the new size.
ResizeResult resize_projection(const ResizeInput& input);
