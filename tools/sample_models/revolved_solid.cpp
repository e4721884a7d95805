// Rounded profiles and their revolution into facets.
#include "tools/sample_models/revolved_solid.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Profile points closer than this are one point, so no facet degenerates.
constexpr double kSamePoint = 1e-9;

glm::dvec2 as_vec(const ProfileCorner& c) { return {c.r, c.h}; }

// Skips a point within kSamePoint of the last one, so an arc that ends where the next starts adds
// no zero-length edge.
void append_point(std::vector<ProfilePoint>& points, glm::dvec2 p)
{
    if (!points.empty() && glm::distance(glm::dvec2(points.back().r, points.back().h), p) < kSamePoint)
        return;
    points.push_back({p.x, p.y});
}

// The arc that rounds corner p between the edges towards previous and next.
void append_round(std::vector<ProfilePoint>& points, glm::dvec2 previous, glm::dvec2 p, glm::dvec2 next, double radius,
                  int32_t arc_segments)
{
    const glm::dvec2 u = glm::normalize(previous - p);
    const glm::dvec2 v = glm::normalize(next - p);
    // Half of the corner's interior angle between the two edges; the clamp keeps acos defined when
    // rounding pushes the dot product just past 1 or -1.
    const double half_angle = 0.5 * std::acos(std::clamp(glm::dot(u, v), -1.0, 1.0));
    // With radius 0, edges folding back onto each other, or a straight corner (half angle near
    // π/2), the sharp corner point is kept.
    if (radius <= 0 || half_angle < 1e-6 || half_angle > 0.5 * std::numbers::pi - 1e-6) {
        append_point(points, p);
        return;
    }
    // The arc touches each edge at radius / tan(half angle) from the corner, and its centre lies
    // on the bisector at radius / sin(half angle): for a right angle and radius 2 the tangent
    // points are 2 along each edge and the centre is 2√2 from the corner.
    const double tangent_distance = radius / std::tan(half_angle);
    const glm::dvec2 centre = p + glm::normalize(u + v) * (radius / std::sin(half_angle));
    const glm::dvec2 start = p + u * tangent_distance;
    const glm::dvec2 end = p + v * tangent_distance;
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    double sweep = std::atan2(end.y - centre.y, end.x - centre.x) - a0;
    // The sweep is brought into the range -π to π so the arc takes the short way from start to
    // end.
    if (sweep > std::numbers::pi)
        sweep -= 2 * std::numbers::pi;
    if (sweep < -std::numbers::pi)
        sweep += 2 * std::numbers::pi;
    // Gives arc_segments + 1 points including both tangent points; arc_segments must be at least
    // 1, since it divides the sweep.
    for (int32_t k = 0; k <= arc_segments; ++k) {
        const double a = a0 + sweep * k / arc_segments;
        append_point(points, centre + radius * glm::dvec2(std::cos(a), std::sin(a)));
    }
}

// Axis direction and the two directions of the plane the profile turns in, right-handed.
struct Frame {
    glm::dvec3 axis, first, second;
};

// Any value other than x or y takes the Z frame.
Frame frame_of(RevolutionAxis axis)
{
    switch (axis) {
    case RevolutionAxis::x:
        return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    case RevolutionAxis::y:
        return {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    case RevolutionAxis::z:
    default:
        return {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    }
}

Facet make_facet(glm::vec3 a, glm::vec3 b, glm::vec3 c)
{
    // The normal comes from the cross product of two edges in double precision, so corners a, b, c
    // counter-clockwise from outside give an outward normal.
    const glm::dvec3 n = glm::cross(glm::dvec3(b) - glm::dvec3(a), glm::dvec3(c) - glm::dvec3(a));
    return {glm::vec3(glm::normalize(n)), {a, b, c}};
}

} // namespace

std::vector<ProfilePoint> rounded_profile(std::span<const ProfileCorner> corners, int32_t arc_segments)
{
    std::vector<ProfilePoint> points;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const ProfileCorner& c = corners[i];
        // Neighbours wrap around: the first corner's previous is the last one and the last
        // corner's next is the first. An empty span gives an empty profile.
        append_round(points, as_vec(corners[(i + n - 1) % n]), as_vec(c), as_vec(corners[(i + 1) % n]), c.round,
                     arc_segments);
    }
    // the last arc may end on the first point
    while (points.size() > 1
           && glm::distance(glm::dvec2(points.back().r, points.back().h), glm::dvec2(points.front().r, points.front().h))
                  < kSamePoint)
        points.pop_back();
    return points;
}

std::vector<Facet> revolve_profile(std::span<const ProfilePoint> profile, int32_t segments, RevolutionAxis axis,
                                   glm::dvec3 centre)
{
    const Frame f = frame_of(axis);
    const size_t n = profile.size();
    // Every vertex is computed once, so neighbouring facets share bit-identical corners.
    std::vector<glm::vec3> ring(n * static_cast<size_t>(segments));
    // The vertex of profile point i at angular step j is stored at j * n + i.
    for (int32_t j = 0; j < segments; ++j) {
        const double a = 2 * std::numbers::pi * j / segments;
        const glm::dvec3 radial = std::cos(a) * f.first + std::sin(a) * f.second;
        for (size_t i = 0; i < n; ++i)
            ring[static_cast<size_t>(j) * n + i] = glm::vec3(centre + profile[i].h * f.axis + profile[i].r * radial);
    }
    // Both indices wrap, so the last profile edge closes onto the first point and the last step
    // closes onto angle 0, leaving no open seam.
    auto at = [&](size_t i, int32_t j) { return ring[static_cast<size_t>(j % segments) * n + i % n]; };

    std::vector<Facet> facets;
    facets.reserve(2 * n * static_cast<size_t>(segments));
    for (int32_t j = 0; j < segments; ++j) {
        for (size_t i = 0; i < n; ++i) {
            // a counter-clockwise profile runs so that this order faces away from the material
            const glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // Each quad a, b, c, d between two profile points and two angles is split along its
            // diagonal a to c into two triangles.
            facets.push_back(make_facet(a, c, b));
            facets.push_back(make_facet(a, d, c));
        }
    }
    return facets;
}

double profile_area(std::span<const ProfilePoint> profile)
{
    double twice = 0;
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        const ProfilePoint& q = profile[(i + 1) % profile.size()];
        // Shoelace formula; the square (1,0), (2,0), (2,1), (1,1) gives twice = 0 + 2 + 1 - 1 = 2
        // and area 1.
        twice += p.r * q.h - q.r * p.h;
    }
    return 0.5 * twice;
}

double swept_volume(std::span<const ProfilePoint> profile)
{
    // 2 pi times the integral of r over the area: (pi / 3) sum (r_i + r_j)(r_i h_j - r_j h_i)
    double sum = 0;
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        const ProfilePoint& q = profile[(i + 1) % profile.size()];
        // For that square the terms are 0, 8, 3 and -2, sum 9 and volume 3π, which matches the
        // ring π(2² - 1²) times height 1.
        sum += (p.r + q.r) * (p.r * q.h - q.r * p.h);
    }
    return std::numbers::pi / 3 * sum;
}
