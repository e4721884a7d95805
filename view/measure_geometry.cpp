/*
 * Treats picks[0] to picks[3] of a measurement as two lines and decides whether a line measurement
 * may go on. check_parallel_lines tests the lines with are_lines_coplanar, measures their angle
 * and, if they pass, derives the perpendicular's ends through foot_on_line_in_plane; foot_on_plane
 * serves the point-and-plane mode. Points are compared exactly, with no tolerance; only the two
 * normals of the coplanar test get one.
 */
#include "view/measure_geometry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

glm::dvec3 xyz(const glm::dvec4& p) { return glm::dvec3(p); }

bool same_point(const glm::dvec4& p, const glm::dvec4& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }

// Negates v when its dominant component (x when |x| >= |y|, |z|; else y when |y| >= |z|; else z)
// is below 0.
glm::dvec3 dominant_positive(const glm::dvec3& v)
{
    const glm::dvec3 a = glm::abs(v);
    // Ties go to the earlier axis: for (-1, 1, 0), x wins, and the vector becomes (1, -1, 0).
    const double dominant = (a.x >= a.y && a.x >= a.z) ? v.x : (a.y >= a.z ? v.y : v.z);
    return dominant < 0.0 ? -v : v;
}

// The first base whose two cross products are both non-zero.
bool base_normals(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::dvec3& d,
                  glm::dvec3& first, glm::dvec3& second)
{
    const glm::dvec3 zero(0.0);
    const glm::dvec3 bases[3][4] = {{a, b, c, d}, {b, a, c, d}, {c, a, b, d}};
    for (const auto& base : bases) {
        const glm::dvec3 edge = base[1] - base[0];
        first = glm::cross(edge, base[2] - base[0]);
        second = glm::cross(edge, base[3] - base[0]);
        if (first != zero && second != zero)
            return true;
    }
    return false;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace

void order_line_endpoints(MeasureState& measure)
{
    glm::dvec4* p = measure.picks;
    if (same_point(p[3], p[0])) {
        std::swap(p[2], p[3]);
    } else if (same_point(p[1], p[2])) {
        std::swap(p[0], p[1]);
    } else if (same_point(p[1], p[3])) {
        std::swap(p[0], p[1]);
        std::swap(p[2], p[3]);
    }
}

bool are_lines_coplanar(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::dvec3& d,
                        glm::dvec3& normal)
{
    if (a == b || c == d)
        return false;
    // A shared start needs no comparison: the two directions span the plane, and parallel
    // directions give a zero cross product and false.
    if (a == c) {
        const glm::dvec3 n = glm::cross(b - a, d - c);
        const double length = glm::length(n);
        if (length == 0.0)
            return false;
        normal = n / length;
        return true;
    }
    glm::dvec3 first;
    glm::dvec3 second;
    if (!base_normals(a, b, c, d, first, second))
        return false;
    first = dominant_positive(glm::normalize(first));
    second = dominant_positive(glm::normalize(second));
    const glm::dvec3 difference = glm::abs(first - second);
    // Both normals are unit length and have the same sign convention, so one plane gives nearly
    // equal vectors; components 0.7071 and 0.7075 differ by 0.0004 and pass.
    if (difference.x < 0.001 && difference.y < 0.001 && difference.z < 0.001) {
        normal = first;
        return true;
    }
    return false;
}

glm::dvec3 foot_on_line_in_plane(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& m, const glm::dvec3& c,
                                 const glm::dvec3& d)
{
    const glm::dvec3 e1 = b - a;
    const glm::dvec3 e2 = d - c;
    // Example: A = (0,0,0), B = (2,0,0), m = (1,0,0), C = (0,1,0), D = (4,1,0) give t = 2 / 8 =
    // 0.25 and the foot (1,1,0).
    const double t = glm::dot(m - c, e1) / glm::dot(e2, e1);
    return c + t * e2;
}

bool check_parallel_lines(MeasureState& measure)
{
    const glm::dvec3 a = xyz(measure.picks[0]);
    const glm::dvec3 b = xyz(measure.picks[1]);
    const glm::dvec3 c = xyz(measure.picks[2]);
    const glm::dvec3 d = xyz(measure.picks[3]);
    glm::dvec3 normal;
    if (!are_lines_coplanar(a, b, c, d, normal)) {
        measure.measure_step = 0;
        return false;
    }
    const glm::dvec3 u = b - a;
    const glm::dvec3 v = d - c;
    // The clamp keeps rounding from pushing the quotient just past 1 or -1, where acos would
    // return NaN.
    const double cosine = std::clamp(glm::dot(u, v) / (glm::length(v) * glm::length(u)), -1.0, 1.0);
    const double theta = std::acos(cosine);
    const double max_angle = measure.parallel_max_angle;
    // theta lies between 0 and pi, and lines count as parallel near both ends; with a max angle of
    // 5, theta of 3 or 178 degrees passes and 90 degrees fails.
    if (theta > radians(max_angle) && theta < radians(180.0 - max_angle)) {
        measure.measure_step = 0;
        return false;
    }
    const double warn_angle = measure.parallel_warn_angle;
    measure.not_exactly_parallel = theta >= radians(warn_angle) && theta <= radians(180.0 - warn_angle) ? 1 : 0;

    const glm::dvec3 m1 = (a + b) / 2.0;
    const glm::dvec3 m2 = (c + d) / 2.0;
    const glm::dvec3 f1 = foot_on_line_in_plane(a, b, m1, c, d); // on CD
    const glm::dvec3 f2 = foot_on_line_in_plane(c, d, m2, a, b); // on AB
    // Each end averages a line's midpoint with the foot dropped from the other line's midpoint, so
    // perpendicular_foot[0] lies on AB and perpendicular_foot[1] lies on CD.
    measure.perpendicular_foot[0] = (f2 + m1) / 2.0;
    measure.perpendicular_foot[1] = (f1 + m2) / 2.0;
    return true;
}

glm::dvec3 foot_on_plane(const glm::dvec3& point, const glm::dvec3& on_plane, const glm::dvec3& unit_normal)
{
    return point - glm::dot(point - on_plane, unit_normal) * unit_normal;
}
