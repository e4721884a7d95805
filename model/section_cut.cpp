#include "model/section_cut.h"

#include <cmath>

namespace {

constexpr double kToleranceScale = 1e-5;
// Float offsets of the three vertex positions within a facet's 18 floats.
constexpr int kVertexOffset[3] = {0, 6, 12};

glm::vec3 vertex_of(std::span<const float, 18> facet, int k)
{
    const int o = kVertexOffset[k];
    return {facet[o], facet[o + 1], facet[o + 2]};
}

bool crosses(float ci, float cj, float position)
{
    return (position > ci && cj > position) || (ci > position && position > cj);
}

// The point where the edge from a to b meets the plane; a and b lie strictly on opposite sides.
glm::vec3 cut_point(glm::vec3 a, glm::vec3 b, int cut_axis, float position)
{
    const float r = (position - a[cut_axis]) / (b[cut_axis] - a[cut_axis]);
    glm::vec3 point;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == cut_axis) {
            point[axis] = position;
        } else {
            const float difference = b[axis] - a[axis];
            point[axis] = static_cast<float>(static_cast<double>(a[axis]) + static_cast<double>(difference) * static_cast<double>(r));
        }
    }
    return point;
}

} // namespace

int cut_axis_of_plane(int32_t plane_type)
{
    switch (plane_type) {
    case 1:
        return 2;
    case 2:
        return 0;
    case 3:
        return 1;
    default:
        return -1;
    }
}

float section_tolerance(float box_size_along_cut_axis)
{
    return static_cast<float>(static_cast<double>(box_size_along_cut_axis) * kToleranceScale);
}

bool cut_facet(std::span<const float, 18> facet, int cut_axis, float position, float tolerance, glm::vec3& start,
               glm::vec3& end)
{
    const glm::vec3 v[3] = {vertex_of(facet, 0), vertex_of(facet, 1), vertex_of(facet, 2)};
    const float c[3] = {v[0][cut_axis], v[1][cut_axis], v[2][cut_axis]};
    bool on[3];
    for (int k = 0; k < 3; ++k) {
        const float distance = c[k] - position;
        on[k] = std::fabs(distance) <= tolerance;
    }

    // beyond the plane, on either side
    const float below = position - tolerance;
    const float above = position + tolerance;
    if ((below > c[0] && below > c[1] && below > c[2]) || (c[0] > above && c[1] > above && c[2] > above)) {
        return false;
    }
    // the whole facet in the plane
    if (on[0] && on[1] && on[2]) {
        return false;
    }
    // an edge in the plane
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        if (on[k] && on[next]) {
            start = v[k];
            end = v[next];
            return true;
        }
    }
    // one vertex on the plane: touching, or the vertex and the crossing of the opposite edge
    for (int k = 0; k < 3; ++k) {
        if (!on[k]) {
            continue;
        }
        const int i = (k + 1) % 3;
        const int j = (k + 2) % 3;
        if ((c[i] < position && c[j] < position) || (c[i] > position && c[j] > position)) {
            return false;
        }
        break;
    }
    if (on[0]) {
        start = v[0];
        end = cut_point(v[1], v[2], cut_axis, position);
        return true;
    }
    if (on[1]) {
        start = v[1];
        end = cut_point(v[2], v[0], cut_axis, position);
        return true;
    }
    if (on[2]) {
        start = cut_point(v[0], v[1], cut_axis, position);
        end = v[2];
        return true;
    }
    // no vertex on the plane: two crossed edges
    const bool cross01 = crosses(c[0], c[1], position);
    const bool cross12 = crosses(c[1], c[2], position);
    const bool cross20 = crosses(c[2], c[0], position);
    if (cross01 && cross12) {
        start = cut_point(v[0], v[1], cut_axis, position);
        end = cut_point(v[1], v[2], cut_axis, position);
        return true;
    }
    if (cross01 && cross20) {
        start = cut_point(v[0], v[1], cut_axis, position);
        end = cut_point(v[2], v[0], cut_axis, position);
        return true;
    }
    if (cross12 && cross20) {
        start = cut_point(v[1], v[2], cut_axis, position);
        end = cut_point(v[2], v[0], cut_axis, position);
        return true;
    }
    return false;
}

void section_pick_quad_of(std::span<const float> segments, int32_t plane_type, float quad[18])
{
    for (int k = 0; k < 18; ++k) {
        quad[k] = 0.0f;
    }
    if (segments.size() < 6) {
        return;
    }
    glm::vec3 lo{segments[0], segments[1], segments[2]};
    glm::vec3 hi = lo;
    for (size_t p = 0; p + 3 <= segments.size(); p += 3) {
        for (int axis = 0; axis < 3; ++axis) {
            const float value = segments[p + axis];
            if (value < lo[axis]) {
                lo[axis] = value;
            }
            if (value > hi[axis]) {
                hi[axis] = value;
            }
        }
    }
    // Corners (u, v) of the two triangles in the plane: 1 (umin, vmin), 2 (umax, vmin),
    // 3 (umax, vmax), 4 (umin, vmin), 5 (umax, vmax), 6 (umin, vmax).
    constexpr bool kUseMaxU[6] = {false, true, true, false, true, false};
    constexpr bool kUseMaxV[6] = {false, false, true, false, true, true};
    // In-plane axes u and v per plane type; the cut coordinate stays at its smallest value.
    int u_axis = 0;
    int v_axis = 1;
    if (plane_type == 2) {
        u_axis = 1;
        v_axis = 2;
    } else if (plane_type == 3) {
        u_axis = 0;
        v_axis = 2;
    }
    for (int point = 0; point < 6; ++point) {
        glm::vec3 corner = lo;
        corner[u_axis] = kUseMaxU[point] ? hi[u_axis] : lo[u_axis];
        corner[v_axis] = kUseMaxV[point] ? hi[v_axis] : lo[v_axis];
        quad[point * 3] = corner.x;
        quad[point * 3 + 1] = corner.y;
        quad[point * 3 + 2] = corner.z;
    }
}
