/*
 * Computes, for a window size, the main camera's and the coordinate gizmo's matrices as pure
 * functions of a ResizeInput. resize_projection always sets the gizmo first, then chooses one of
 * three cases. Without models, it fits the default radius around the origin. With models and a
 * fit, it fits their largest edge around their centre. Otherwise it keeps the zoom and view and
 * only rebuilds the projection.
 */
#include "render/projection.h"

#include "shaders/uniform_fill.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Half the gizmo's viewport beyond its axis length, in pixels.
constexpr int32_t kGizmoMargin = 30;

// Model units per pixel that show a sphere of radius R in the window's shorter side.
float fitted_zoom(float radius, int32_t width, int32_t height)
{
    const int32_t shorter = std::min(width, height);
    // The product is computed in double; R = 200 in an 800 x 600 window gives 200 x 1.4 / 600,
    // about 0.467 units per pixel.
    return static_cast<float>(static_cast<double>(radius) * 1.4 / static_cast<double>(shorter));
}

glm::mat4 main_projection(int32_t width, int32_t height, float zoom, float far_plane)
{
    // Pixels scale by zoom, so a 800-pixel width at zoom 0.5 spans -200 to 200 model units.
    const float half_width = static_cast<float>(width) / 2.0f * zoom;
    const float half_height = static_cast<float>(height) / 2.0f * zoom;
    return ortho_y_flipped(-half_width, half_width, -half_height, half_height, far_plane);
}

void resize_gizmo(const ResizeInput& input, ResizeResult& result)
{
    const int32_t length = input.gizmo_axis_length;
    result.gizmo_view = gizmo_view(input.view, length);
    // The eye sits 6 axis lengths out and the far plane is at 10, so the gizmo falls inside the
    // depth range; length 30 gives an eye at 180 and a far plane at 300.
    result.gizmo_eye = glm::vec3(0.0f, 0.0f, static_cast<float>(6 * length));
    result.gizmo_centre = glm::vec3(0.0f);
    const float half = static_cast<float>(length + kGizmoMargin);
    result.gizmo_projection = ortho_y_flipped(-half, half, -half, half, static_cast<float>(10 * length));
    result.gizmo_model = glm::lookAt(result.gizmo_eye, result.gizmo_centre, kUp);
}

// Fits the main camera to a sphere of radius R around centre.
void fit_main_camera(const ResizeInput& input, float radius, const glm::vec3& centre, ResizeResult& result)
{
    result.zoom_scale = fitted_zoom(radius, input.width, input.height);
    // The view now turns about the point 3R ahead of the eye, which is where the centre lies.
    result.view = recentre_view(input.view, -3.0f * radius);
    result.centre = centre;
    result.eye = centre + glm::vec3(0.0f, 0.0f, 3.0f * radius);
    result.view_radius = radius;
    result.projection = main_projection(input.width, input.height, result.zoom_scale, 5.0f * radius);
    result.model = glm::lookAt(result.eye, result.centre, kUp);
}

} // namespace

glm::mat4 ortho_y_flipped(float left, float right, float bottom, float top, float far_plane)
{
    glm::mat4 projection = glm::orthoRH_ZO(left, right, bottom, top, 0.0f, far_plane);
    projection[1][1] = -projection[1][1];
    return projection;
}

glm::mat4 recentre_view(const glm::mat4& view, float depth)
{
    glm::mat4 result = view;
    const glm::vec4 m = view * glm::vec4(0.0f, 0.0f, depth, 1.0f);
    result[3].x = view[3].x - m.x;
    result[3].y = view[3].y - m.y;
    // With these terms the new matrix maps (0, 0, depth) onto itself, while the rotation stays
    // unchanged.
    result[3].z = view[3].z - m.z + depth;
    return result;
}

ResizeResult resize_projection(const ResizeInput& input)
{
    ResizeResult result{};
    resize_gizmo(input, result);
    result.place_lights = false;
    result.light_radius = 0.0f;
    // full_rebuild follows fit even when no models are loaded.
    result.full_rebuild = input.fit;

    if (!input.has_models) {
        fit_main_camera(input, input.default_view_radius, glm::vec3(0.0f), result);
        result.origin_axis_length = 20;
        return result;
    }

    const float radius = input.models_max_size;
    result.place_lights = true;
    result.light_radius = radius;
    if (input.fit) {
        fit_main_camera(input, radius, input.models_centre, result);
        // trunc(1.2R): R = 50 gives axes 60 long.
        result.origin_axis_length = static_cast<int32_t>(std::trunc(static_cast<double>(radius) * 1.2));
        return result;
    }

    result.centre = input.models_centre;
    result.eye = input.models_centre + glm::vec3(0.0f, 0.0f, 3.0f * radius);
    result.zoom_scale = input.zoom_scale;
    result.view_radius = input.view_radius;
    result.origin_axis_length = input.origin_axis_length;
    result.view = input.view;
    result.model = input.model;
    // The far plane uses the kept view_radius, not the models' current size.
    result.projection = main_projection(input.width, input.height, input.zoom_scale, 5.0f * input.view_radius);
    return result;
}
