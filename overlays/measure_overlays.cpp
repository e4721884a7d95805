/*
 * Builds the vertex arrays of the measurement marks from the mode and step in MeasureState, its
 * picks and MeasureResult. Each builder checks the mode and step combinations it handles and
 * returns an empty vector for any other. The helpers append three floats per position, dropping
 * the w of the dvec4 picks, while surface vertices also carry a normal. The circle builder places
 * a flat circle with a glm matrix, and the other builders copy picks, feet or differences of
 * picks.
 */
#include "overlays/measure_overlays.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace {

// 2 degrees in radians.
constexpr double kCircleStep = 0.03490658503988659;

void put(std::vector<float>& out, const glm::dvec3& p)
{
    out.push_back(static_cast<float>(p.x));
    out.push_back(static_cast<float>(p.y));
    out.push_back(static_cast<float>(p.z));
}

// Keeps x, y and z and drops w.
void put(std::vector<float>& out, const glm::dvec4& p) { put(out, glm::dvec3(p)); }

void put_line(std::vector<float>& out, const glm::dvec3& a, const glm::dvec3& b)
{
    put(out, a);
    put(out, b);
}

// Squared distances are enough here because put_extension only compares them.
double squared_distance(const glm::dvec3& a, const glm::dvec3& b)
{
    const glm::dvec3 d = a - b;
    return glm::dot(d, d);
}

// The extension of a picked edge start-end to its foot when the foot lies beyond the edge, from
// the nearer end (end on a tie); a line of two origin points otherwise.
void put_extension(std::vector<float>& out, const glm::dvec3& start, const glm::dvec3& end, const glm::dvec3& foot)
{
    const double to_start = squared_distance(foot, start);
    const double to_end = squared_distance(foot, end);
    if (to_start + to_end > squared_distance(end, start))
        put_line(out, to_start < to_end ? start : end, foot);
    else
        put_line(out, glm::dvec3(0.0), glm::dvec3(0.0));
}

// Six floats per vertex: the position, then the normal without its w.
void put_surface_vertex(std::vector<float>& out, const glm::dvec4& p, const glm::dvec4& normal)
{
    put(out, p);
    put(out, normal);
}

glm::dvec3 xyz(const glm::dvec4& p) { return glm::dvec3(p); }

} // namespace

std::vector<float> build_measure_point(const MeasureState& measure, const MeasureResult& result)
{
    const int32_t m = measure.measure_mode;
    const int32_t t = measure.measure_step;
    const glm::dvec4* p = measure.picks;
    std::vector<float> out;
    // Step 0 or below shows nothing in any mode.
    if (t <= 0)
        return out;
    switch (m) {
    // Only the first pick, whatever the step.
    case 1:
        put(out, p[0]);
        break;
    case 2:
    case 5:
    case 6:
    case 7:
        // Nothing once the step passes the mode's completing step, as given by
        // measure_complete_step.
        if (t <= measure_complete_step(m)) {
            for (int32_t i = 0; i < t; ++i)
                put(out, p[i]);
        }
        break;
    case 3:
    case 8:
        // Steps 1 and 3 show no points in these modes.
        if (t == 2 || t == 4) {
            for (int32_t i = 0; i < t; ++i)
                put(out, p[i]);
        }
        break;
    case 4:
        // p[0] is shown at steps 1 and 2, and the foot is added only at step 2.
        if (t <= 2)
            put(out, p[0]);
        if (t == 2)
            put(out, result.foot);
        break;
    default:
        break;
    }
    return out;
}

std::vector<float> build_measure_line(const MeasureState& measure, const MeasureResult& result)
{
    const int32_t m = measure.measure_mode;
    const int32_t t = measure.measure_step;
    const glm::dvec4* p = measure.picks;
    std::vector<float> out;
    if (m == 2 && t == 2) {
        put_line(out, xyz(p[0]), xyz(p[1]));
    } else if (m == 3 && t == 4) {
        const glm::dvec3& f0 = measure.perpendicular_foot[0];
        const glm::dvec3& f1 = measure.perpendicular_foot[1];
        put_line(out, f0, f1);
        put_extension(out, xyz(p[0]), xyz(p[1]), f0);
        put_extension(out, xyz(p[2]), xyz(p[3]), f1);
    } else if (m == 4 && t == 2) {
        put_line(out, xyz(p[0]), result.foot);
    } else if (m == 8 && t == 4) {
        // The first and third picks are compared exactly, component by component.
        const bool same_start = p[0].x == p[2].x && p[0].y == p[2].y && p[0].z == p[2].z;
        if (same_start)
            put_line(out, glm::dvec3(0.0), glm::dvec3(0.0));
        else
            put_line(out, xyz(p[0]), xyz(p[0]) + (xyz(p[3]) - xyz(p[2])));
    }
    return out;
}

std::vector<float> build_measure_surface(const MeasureState& measure)
{
    const int32_t m = measure.measure_mode;
    const int32_t t = measure.measure_step;
    const glm::dvec4* p = measure.picks;
    const glm::dvec4 no_normal(0.0);
    std::vector<float> out;
    if (m == 4 && t == 2) {
        // p[1] to p[3] form one triangle.
        for (int32_t i = 1; i <= 3; ++i)
            put_surface_vertex(out, p[i], no_normal);
    } else if (m == 9 && (t == 1 || t == 2)) {
        // Each facet uses four picks: three corners and then its normal, so facet 0 reads p[0] to
        // p[3] and facet 1 reads p[4] to p[7].
        for (int32_t plane = 0; plane < t; ++plane) {
            for (int32_t i = 0; i < 3; ++i)
                put_surface_vertex(out, p[4 * plane + i], p[4 * plane + 3]);
        }
    }
    return out;
}

std::vector<float> build_measure_circle(const MeasureState& measure)
{
    const int32_t m = measure.measure_mode;
    std::vector<float> out;
    // Any other mode or step gives an empty array.
    if ((m != 5 && m != 6) || measure.measure_step != 3)
        return out;
    const float radius = static_cast<float>(measure.circle_radius);
    const glm::vec3 centre(static_cast<float>(measure.circle_centre.x), static_cast<float>(measure.circle_centre.y),
                           0.0f);
    const float about_x = static_cast<float>(measure.circle_rotation.x);
    const float about_y = static_cast<float>(measure.circle_rotation.y);
    const glm::vec3 origin(static_cast<float>(measure.picks[0].x), static_cast<float>(measure.picks[0].y),
                           static_cast<float>(measure.picks[0].z));

    // A point is moved by the centre, turned about X, then about Y, then moved to P0.
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), origin);
    placement = glm::rotate(placement, about_y, glm::vec3(0.0f, 1.0f, 0.0f));
    placement = glm::rotate(placement, about_x, glm::vec3(1.0f, 0.0f, 0.0f));
    placement = glm::translate(placement, centre);

    // The points of the circle in its own plane, each turned from the one before.
    float x[kCircleSegments + 1];
    float y[kCircleSegments + 1];
    x[0] = radius;
    y[0] = 0.0f;
    const double c = std::cos(kCircleStep);
    const double s = std::sin(kCircleStep);
    // Each step rotates the previous point as it was stored in float, not an exact angle k x 2
    // degrees.
    for (int k = 1; k <= kCircleSegments; ++k) {
        const double px = x[k - 1];
        const double py = y[k - 1];
        x[k] = static_cast<float>(px * c - py * s);
        y[k] = static_cast<float>(py * c + px * s);
    }
    // 180 segments x 2 ends x 3 floats = 1080.
    out.reserve(static_cast<size_t>(kCircleSegments) * 2 * 3);
    for (int k = 0; k < kCircleSegments; ++k) {
        // Both ends of every segment are written, so each inner point appears twice, as a line
        // list needs.
        for (int end = k; end <= k + 1; ++end) {
            // With w 1 the translations in placement take effect.
            const glm::vec4 q = placement * glm::vec4(x[end], y[end], 0.0f, 1.0f);
            out.push_back(q.x);
            out.push_back(q.y);
            out.push_back(q.z);
        }
    }
    return out;
}

std::vector<float> build_measure_select_line(const MeasureState& measure)
{
    const int32_t m = measure.measure_mode;
    const int32_t t = measure.measure_step;
    const glm::dvec4* p = measure.picks;
    std::vector<float> out;
    // Modes 3 and 8 show each picked edge whole, and mode 7 shows both lines from P0.
    if (m == 3 || m == 8) {
        if (t == 2 || t == 4)
            put_line(out, xyz(p[0]), xyz(p[1]));
        if (t == 4)
            put_line(out, xyz(p[2]), xyz(p[3]));
    } else if (m == 7) {
        if (t == 2 || t == 3)
            put_line(out, xyz(p[0]), xyz(p[1]));
        if (t == 3)
            put_line(out, xyz(p[0]), xyz(p[2]));
    }
    return out;
}
