/*
 * Computes a finished measurement from its picks and records it. compute_measure_result dispatches
 * on the mode once measure_step equals measure_complete_step. It writes a point, a distance with
 * its components, a circle or an angle into MeasureResult, then appends one entry to the history
 * ring through record_measure_result. The circle and angle are computed in each projection, and
 * kValuePlaceOfProjection sets where each projection's value goes in the result and history
 * arrays. circle_through_points builds row-vector matrices combined with multiply_matrix4d to lay
 * the circle's plane flat.
 */
#include "view/measure_result.h"

#include "view/matrix4d.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

glm::dvec3 xyz(const glm::dvec4& p) { return glm::dvec3(p); }

// The arc sine of a value that rounding may have carried just past 1 in magnitude.
double clamped_asin(double value) { return std::asin(std::clamp(value, -1.0, 1.0)); }

// Row-vector matrices (16 doubles, four per row): p' = (p, 1) x M.
void translation(const glm::dvec3& t, double m[16])
{
    // With row vectors, the translation sits in the last row, so p' = p + t.
    const double values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
    std::copy(values, values + 16, m);
}

// (x, y, z) -> (x cos a - z sin a, y, x sin a + z cos a).
void turn_about_y(double angle, double m[16])
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double values[16] = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
    std::copy(values, values + 16, m);
}

// (x, y, z) -> (x, y cos a + z sin a, -y sin a + z cos a).
void turn_about_x(double angle, double m[16])
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double values[16] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
    std::copy(values, values + 16, m);
}

glm::dvec3 transform_row(const double m[16], const glm::dvec3& p)
{
    // Only the first three columns are read, so the matrix is treated as affine and w is taken as
    // 1.
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

double length_of(const glm::dvec3& v) { return std::sqrt(glm::dot(v, v)); }

void record_point(const MeasureResult& result, MeasureHistory& history)
{
    // Type 0 with the fourth value 0 and no validity. In every mode the recorded type equals the
    // mode minus 1.
    const double value[4] = {result.point.x, result.point.y, result.point.z, 0.0};
    record_measure_result(history, 0, value, nullptr);
}

void set_distance(MeasureResult& result, const glm::dvec3& delta, MeasureHistory& history, int32_t type)
{
    result.delta = delta;
    result.distance = length_of(delta);
    // Example: delta (3, 4, 0) records {5, 3, 4, 0}.
    const double value[4] = {result.distance, delta.x, delta.y, delta.z};
    record_measure_result(history, type, value, nullptr);
}

// Modes 5 and 6: false when the three points give no circle in 3D.
bool compute_circle(MeasureState& measure, MeasureResult& result, MeasureHistory& history)
{
    double radius[kMeasureProjectionCount] = {};
    CircleInPlane circle;
    // Projections run XY, YZ, ZX, then 3D. Each valid one overwrites the measurement's circle
    // fields, so a valid 3D circle leaves its own values there.
    for (int32_t i = 0; i < kMeasureProjectionCount; ++i) {
        const glm::dvec3 a = project_point(xyz(measure.picks[0]), i);
        const glm::dvec3 b = project_point(xyz(measure.picks[1]), i);
        const glm::dvec3 c = project_point(xyz(measure.picks[2]), i);
        const bool valid = circle_through_points(a, b, c, circle);
        result.circle_valid[i] = valid ? 1 : 0;
        if (valid) {
            // The 3D circle comes last, so a measurement that stands leaves its circle here.
            radius[i] = circle.radius;
            measure.circle_radius = circle.radius;
            measure.circle_centre = circle.centre;
            measure.circle_rotation = circle.rotation;
        }
    }
    // Without a 3D circle the measurement is dropped. circle_valid has already been written for
    // all four projections.
    if (!result.circle_valid[projection_3d]) {
        measure.measure_step = 0;
        return false;
    }
    double value[4] = {};
    uint8_t valid[4] = {};
    for (int32_t i = 0; i < kMeasureProjectionCount; ++i) {
        const int32_t place = kValuePlaceOfProjection[i];
        valid[place] = result.circle_valid[i];
        if (!result.circle_valid[i])
            continue;
        result.radius[place] = radius[i];
        result.diameter[place] = 2.0 * radius[i];
        // Mode 5 records radii and mode 6 diameters. For example, radius 2.5 records 5.0 in mode
        // 6.
        value[place] = measure.measure_mode == 5 ? result.radius[place] : result.diameter[place];
    }
    record_measure_result(history, measure.measure_mode == 5 ? 4 : 5, value, valid);
    return true;
}

void compute_angle(const MeasureState& measure, MeasureResult& result, MeasureHistory& history)
{
    const glm::dvec4* p = measure.picks;
    glm::dvec3 vertex(0.0);
    glm::dvec3 e1(0.0);
    glm::dvec3 e2(0.0);
    switch (measure.measure_mode) {
    case 7:
        vertex = xyz(p[0]);
        e1 = xyz(p[1]);
        e2 = xyz(p[2]);
        break;
    case 8:
        // The second line's direction laid off from the first line's start.
        vertex = xyz(p[0]);
        e1 = xyz(p[1]);
        // Example: p0 (0, 0, 0), p1 (1, 0, 0), p2 (5, 5, 0), p3 (5, 6, 0) give e2 (0, 1, 0), an
        // angle of 90 degrees at p0.
        e2 = xyz(p[3]) - (xyz(p[2]) - xyz(p[0]));
        break;
    default:
        // Mode 9: the two facet normals.
        e1 = xyz(p[3]);
        e2 = xyz(p[7]);
        break;
    }
    double value[4] = {};
    uint8_t valid[4] = {};
    for (int32_t i = 0; i < kMeasureProjectionCount; ++i) {
        double degrees = 0.0;
        // In mode 9 the vertex is the origin, so a normal that a projection reduces to zero
        // becomes invalid. For example, (0, 0, 1) projected on XY coincides with the origin.
        const bool ok = angle_at_vertex(project_point(vertex, i), project_point(e1, i), project_point(e2, i), degrees);
        const int32_t place = kValuePlaceOfProjection[i];
        result.angle_valid[i] = ok ? 1 : 0;
        // Mode 9 reports the supplement of the normals' angle: equal normals give 180,
        // perpendicular normals give 90.
        result.angle[place] = measure.measure_mode == 9 ? 180.0 - degrees : degrees;
        valid[place] = result.angle_valid[i];
        value[place] = ok ? result.angle[place] : 0.0;
    }
    record_measure_result(history, measure.measure_mode - 1, value, valid);
}

} // namespace

glm::dvec3 project_point(const glm::dvec3& p, int32_t projection)
{
    switch (projection) {
    case projection_xy:
        return {p.x, p.y, 0.0};
    case projection_yz:
        return {0.0, p.y, p.z};
    case projection_zx:
        return {p.x, 0.0, p.z};
    default:
        return p;
    }
}

bool circle_through_points(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, CircleInPlane& circle)
{
    // Only exact coincidence is caught here. Near-coincident points fall to the spread test below.
    if (a == b || b == c || c == a)
        return false;
    const glm::dvec3 u = (b - a) / length_of(b - a);
    const glm::dvec3 v = (c - a) / length_of(c - a);
    // Example: a (0, 0, 0), b (1, 0, 0), c (1, 0.001, 0) give a spread of about 0.057 degrees,
    // which is refused.
    const double spread = std::acos(std::clamp(glm::dot(u, v), -1.0, 1.0)) * kDegreesPerRadian;
    if (spread < 0.1 || spread > 179.9)
        return false;

    // The plane's normal, turned to the side of +z.
    glm::dvec3 n = glm::cross(u, v);
    n /= length_of(n);
    // Only x and y are negated, and they are all the turn angles below read.
    if (n.z < 0.0) {
        n.x = -n.x;
        n.y = -n.y;
    }
    const double sin_rx = std::fabs(n.y) < 0.000001 ? -0.0 : -n.y;
    const double rx = clamped_asin(sin_rx);
    const double cos_rx = std::cos(rx);
    // When cos rx is near 0 the normal lies along y, and ry is taken as 0.
    const double ry = std::fabs(cos_rx) < 0.0001 ? 0.0 : clamped_asin(n.x / cos_rx);
    circle.rotation = {rx, ry};

    // Move a to the origin, turn by ry about Y, then by rx about X: the plane lies parallel to z = 0.
    double to_a[16];
    double about_y[16];
    double about_x[16];
    double moved_and_turned[16];
    double plane_transform[16];
    translation(-a, to_a);
    turn_about_y(ry, about_y);
    turn_about_x(rx, about_x);
    multiply_matrix4d(to_a, about_y, moved_and_turned);
    // Row-vector products apply left to right: move a to the origin, then turn about Y, then about
    // X.
    multiply_matrix4d(moved_and_turned, about_x, plane_transform);
    const glm::dvec3 b1 = transform_row(plane_transform, b);
    const glm::dvec3 c1 = transform_row(plane_transform, c);

    // The circle through (0, 0), b1 and c1 in that plane.
    const double d = b1.x * c1.y - c1.x * b1.y;
    if (d == 0.0)
        return false;
    const double cy = (c1.x * b1.x * c1.x - c1.x * b1.x * b1.x - b1.y * c1.x * b1.y + c1.y * b1.x * c1.y) / (2.0 * d);
    // The division uses whichever of b1.x and c1.x has the larger magnitude. Example: b1 (2, 0),
    // c1 (0, 2) give d 4, cy 1 and cx 1, so the centre is (1, 1) and the radius is the square root
    // of 2.
    const double cx = std::fabs(b1.x) > std::fabs(c1.x) ? (b1.y * b1.y + b1.x * b1.x - b1.y * 2.0 * cy) / (2.0 * b1.x)
                                                        : (c1.x * c1.x + c1.y * c1.y - c1.y * 2.0 * cy) / (2.0 * c1.x);
    circle.centre = {cx, cy};
    // a sits at the origin, so the radius is the centre's distance from it.
    circle.radius = std::sqrt(cx * cx + cy * cy);
    return true;
}

bool angle_at_vertex(const glm::dvec3& vertex, const glm::dvec3& e1, const glm::dvec3& e2, double& degrees)
{
    degrees = 0.0;
    if (vertex == e1 || e1 == e2 || e2 == vertex)
        return false;
    const glm::dvec3 u = (e1 - vertex) / length_of(e1 - vertex);
    const glm::dvec3 v = (e2 - vertex) / length_of(e2 - vertex);
    degrees = std::acos(std::clamp(glm::dot(u, v), -1.0, 1.0)) * kDegreesPerRadian;
    return true;
}

void record_measure_result(MeasureHistory& history, int32_t type, const double value[4], const uint8_t* valid)
{
    // Index 0 before the first record gives entry 0. After kMeasureHistorySize it wraps to 1, and
    // the oldest entry is overwritten.
    history.index = history.index + 1 > kMeasureHistorySize ? 1 : history.index + 1;
    const size_t entry = static_cast<size_t>(history.index - 1);
    history.type[entry] = type;
    for (int32_t k = 0; k < 4; ++k) {
        history.value[entry][k] = value[k];
        // With null valid, the entry's validity flags are left as they were.
        if (valid != nullptr)
            history.valid[entry][k] = valid[k];
    }
}

bool compute_measure_result(MeasureState& measure, MeasureResult& result, MeasureHistory& history)
{
    const int32_t mode = measure.measure_mode;
    // An incomplete measurement returns before the result or the history is touched.
    if (mode == 0 || measure.measure_step != measure_complete_step(mode))
        return false;
    switch (mode) {
    case 1:
        result.point = xyz(measure.picks[0]);
        record_point(result, history);
        return true;
    case 2:
        set_distance(result, xyz(measure.picks[1]) - xyz(measure.picks[0]), history, 1);
        return true;
    case 3:
        // Mode 3 reads the two perpendicular feet already held in the measurement, not the picks.
        set_distance(result, measure.perpendicular_foot[1] - measure.perpendicular_foot[0], history, 2);
        return true;
    case 4:
        set_distance(result, result.foot - xyz(measure.picks[0]), history, 3);
        return true;
    case 5:
    case 6:
        return compute_circle(measure, result, history);
    // Modes 7, 8 and 9, and any other mode, go through compute_angle, whose default branch reads
    // the normals from entries 3 and 7.
    default:
        compute_angle(measure, result, history);
        return true;
    }
}
