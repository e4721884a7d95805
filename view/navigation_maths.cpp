/*
 * Implements the navigation maths as free functions over glm matrices. The angle forms of the
 * rotations round sine and cosine to single precision and call the sine-cosine forms. The drag
 * turn chains an X and a Y rotation into the pivot turn. The axis helpers project the origin and
 * one decade point per axis, then subtract. Look-at positions go through the overlays' window
 * projection; the gizmo directions use the local window_triple, which keeps the NDC depth.
 */
#include "view/navigation_maths.h"

#include "overlays/window_projection.h"
#include "render/projection.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace {

// 4 pi in single precision.
constexpr float kFourPi = 12.566371f;

// Builds a matrix from its three columns.
glm::mat3 from_columns(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    return glm::mat3(a, b, c);
}

glm::vec3 window_triple(const glm::mat4& projection, const glm::mat4& g, const glm::vec3& p, int32_t width,
                        int32_t height)
{
    const glm::vec4 c = projection * (g * glm::vec4(p, 1.0f));
    return glm::vec3((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width),
                     (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height), c.z / c.w);
}

} // namespace

glm::mat3 rotation_x(float s, float c)
{
    // At 90 degrees (s = 1, c = 0) the second column (0, 0, 1) sends the y axis onto z, as z' = y
    // s says.
    return from_columns(glm::vec3(1, 0, 0), glm::vec3(0, c, s), glm::vec3(0, -s, c));
}

glm::mat3 rotation_y(float s, float c)
{
    return from_columns(glm::vec3(c, 0, -s), glm::vec3(0, 1, 0), glm::vec3(s, 0, c));
}

glm::mat3 rotation_z(float s, float c)
{
    return from_columns(glm::vec3(c, s, 0), glm::vec3(-s, c, 0), glm::vec3(0, 0, 1));
}

glm::mat3 rotation_x(double angle)
{
    return rotation_x(static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle)));
}

glm::mat3 rotation_y(double angle)
{
    return rotation_y(static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle)));
}

glm::mat3 rotation_z(double angle)
{
    return rotation_z(static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle)));
}

glm::mat4 turn_about_pivot(const glm::mat3& rotation, float view_radius)
{
    const float depth = 3.0f * view_radius;
    glm::mat4 turn(rotation);
    // rotation x (0, 0, 3R) is the third column times 3R. Check with R = 2 and a half turn about
    // Y: the column (0, 0, -1) gives the translation (0, 0, -12), and the pivot (0, 0, -6) turns
    // to (0, 0, 6), then moves back to (0, 0, -6).
    turn[3] = glm::vec4(rotation[2] * depth - glm::vec3(0.0f, 0.0f, depth), 1.0f);
    return turn;
}

glm::mat4 mouse_drag_turn(int32_t dx, int32_t dy, int32_t width, int32_t height, float view_radius)
{
    // In a window 800 wide, dx = 100 gives b = 100 x 4pi / 800 = pi / 2, a quarter turn.
    const float a = static_cast<float>(dy) * kFourPi / static_cast<float>(height);
    const float b = static_cast<float>(dx) * kFourPi / static_cast<float>(width);
    // Column vectors meet the Y rotation first, then the X rotation.
    const glm::mat3 rotation =
        rotation_x(std::sin(a), std::cos(a)) * rotation_y(std::sin(b), std::cos(b));
    return turn_about_pivot(rotation, view_radius);
}


glm::vec2 look_at_screen_position(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& p,
                                  int32_t width, int32_t height)
{
    // Look-at space is the camera's model space with identity placements.
    CameraMatrices camera;
    camera.projection = projection;
    camera.view = view;
    const WindowPoint w = project_to_window(camera, p, static_cast<float>(width), static_cast<float>(height));
    return glm::vec2(w.x, w.y);
}

std::array<glm::vec2, 3> axis_screen_vectors(const CameraMatrices& camera, float decade, int32_t width,
                                             int32_t height)
{
    // Subtracting the origin's pixel leaves directions that do not depend on where the origin sits
    // on screen.
    const glm::vec2 origin = look_at_screen_position(camera.projection, camera.view, glm::vec3(0.0f), width, height);
    std::array<glm::vec2, 3> vectors{};
    for (int k = 0; k < 3; ++k) {
        glm::vec3 end(0.0f);
        end[k] = decade;
        vectors[k] = look_at_screen_position(camera.projection, camera.view, end, width, height) - origin;
    }
    return vectors;
}

glm::mat4 orthographic_projection(int32_t width, int32_t height, float zoom_scale, float view_radius)
{
    const float half_width = static_cast<float>(width) / 2.0f * zoom_scale;
    const float half_height = static_cast<float>(height) / 2.0f * zoom_scale;
    // For width 800 at 0.01 units per pixel, the half width is 4 units.
    return ortho_y_flipped(-half_width, half_width, -half_height, half_height, 5.0f * view_radius);
}

glm::mat4 recentred_view(const glm::mat4& projection, const glm::mat4& view, int32_t x, int32_t y, float depth,
                         int32_t width, int32_t height, float view_radius)
{
    glm::vec3 a;
    // Exactly 1.0 is read where nothing was drawn; the look-at target (0, 0, -3R) is taken into
    // eye space instead.
    if (depth == 1.0f) {
        a = glm::vec3(view * glm::vec4(0.0f, 0.0f, -3.0f * view_radius, 1.0f));
    } else {
        // Pixel to NDC: x = 400 of 800 gives 0. The read depth serves as the NDC z unchanged.
        const glm::vec4 n(static_cast<float>(x) / static_cast<float>(width) * 2.0f - 1.0f,
                          static_cast<float>(y) / static_cast<float>(height) * 2.0f - 1.0f, depth, 1.0f);
        const glm::vec4 q = glm::inverse(projection) * n;
        a = glm::vec3(q.x / q.w, q.y / q.w, q.z / q.w);
    }
    glm::mat4 move(1.0f);
    // The left-multiplied translation takes a to (0, 0, -3R), the pivot, and leaves the rotation
    // part alone.
    move[3] = glm::vec4(-a.x, -a.y, -3.0f * view_radius - a.z, 1.0f);
    return move * view;
}

std::array<glm::vec3, 3> axis_view_directions(const glm::mat4& projection, const CameraMatrices& gizmo, float decade,
                                              int32_t width, int32_t height)
{
    const glm::mat4 g = (gizmo.view * gizmo.model) * gizmo.model2;
    const glm::vec3 origin = window_triple(projection, g, glm::vec3(0.0f), width, height);
    std::array<glm::vec3, 3> directions{};
    for (int k = 0; k < 3; ++k) {
        glm::vec3 end(0.0f);
        end[k] = decade;
        directions[k] = window_triple(projection, g, end, width, height) - origin;
    }
    return directions;
}
