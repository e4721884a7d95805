/*
 * Checks compute_measure_result against independent formulas by building complete MeasureState
 * values, computing a result, and inspecting both the MeasureResult and the MeasureHistory row it
 * appends. It covers points and distances, circles through three picks (modes 5 and 6), angles
 * (modes 7, 8 and 9), the near-collinear cut-off and the wrap of the history numbers.
 * Per-projection flags are indexed XY, YZ, ZX, 3D, while values are stored by place, so the tests
 * map between the two through kValuePlaceOfProjection. The helpers circumradius, centre_in_space
 * and angle_oracle serve as oracles, and project_point supplies each view's points.
 */
#include "view/measure_result.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>

namespace {

// Stores the points in picks from index 0 as homogeneous points with w = 1, and sets the step to
// the mode's complete step so the state is ready to compute at once; the list must fit in picks.
MeasureState with_points(int32_t mode, std::initializer_list<glm::dvec3> points)
{
    MeasureState m;
    m.measure_mode = mode;
    int i = 0;
    for (const glm::dvec3& p : points)
        m.picks[i++] = glm::dvec4(p, 1.0);
    m.measure_step = measure_complete_step(mode);
    return m;
}

// The circumradius |AB| |BC| |CA| / (2 |AB x AC|).
double circumradius(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c)
{
    // Worked example: for (0,0,0), (2,0,0), (0,2,0) the legs are 2, 2√2 and 2, and the cross
    // product has length 4, giving 8√2 / 8 = √2. For collinear points the denominator is 0, so
    // callers pass only proper triangles.
    return glm::length(b - a) * glm::length(c - b) * glm::length(a - c) / (2.0 * glm::length(glm::cross(b - a, c - a)));
}

// The circle's centre in model space, mapped back from its plane: a + Ry(ry) Rx(rx) (cx, cy, 0).
glm::dvec3 centre_in_space(const MeasureState& m)
{
    // glm::rotate multiplies on the right, so a plane point is turned by Rx first, then by Ry, and
    // then moved by picks[0]; w = 1 makes the translation apply.
    glm::dmat4 back = glm::translate(glm::dmat4(1.0), glm::dvec3(m.picks[0]));
    back = glm::rotate(back, m.circle_rotation.y, glm::dvec3(0, 1, 0));
    back = glm::rotate(back, m.circle_rotation.x, glm::dvec3(1, 0, 0));
    return glm::dvec3(back * glm::dvec4(m.circle_centre, 0.0, 1.0));
}

TEST(ComputeMeasureResult, PointAndDistanceOfTwoPoints)
{
    MeasureResult r;
    MeasureHistory h;
    MeasureState point = with_points(1, {{1.5, -2, 3}});
    ASSERT_TRUE(compute_measure_result(point, r, h));
    EXPECT_EQ(r.point, glm::dvec3(1.5, -2, 3));
    EXPECT_EQ(h.type[0], 0);
    EXPECT_EQ(h.value[0][0], 1.5);
    // A point fills only three history values, and the fourth slot reads 0.
    EXPECT_EQ(h.value[0][3], 0.0);

    // A 3-4-5 triangle: the history row holds the distance followed by the three delta components.
    MeasureState two = with_points(2, {{0, 0, 0}, {3, 4, 0}});
    ASSERT_TRUE(compute_measure_result(two, r, h));
    EXPECT_EQ(r.distance, 5.0);
    EXPECT_EQ(r.delta, glm::dvec3(3, 4, 0));
    EXPECT_EQ(h.index, 2);
    EXPECT_EQ(h.type[1], 1);
    const double expected[4] = {5, 3, 4, 0};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(h.value[1][k], expected[k]);
}

TEST(ComputeMeasureResult, NothingWhileIncompleteOrWithoutAMode)
{
    MeasureResult r;
    MeasureHistory h;
    MeasureState m = with_points(2, {{0, 0, 0}, {3, 4, 0}});
    // A step below the complete step counts as unfinished; mode 0 with step 0 means no
    // measurement. Neither case adds a history row.
    m.measure_step = 1;
    EXPECT_FALSE(compute_measure_result(m, r, h));
    m.measure_mode = 0;
    m.measure_step = 0;
    EXPECT_FALSE(compute_measure_result(m, r, h));
    EXPECT_EQ(h.index, 0);
}

TEST(CircleThroughPoints, WorkedExampleInTheXYPlane)
{
    MeasureResult r;
    MeasureHistory h;
    // The circle lies in z = 0 with its first pick at the origin, so its plane centre (1, 1) is
    // also its model-space x and y.
    MeasureState m = with_points(5, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    ASSERT_TRUE(compute_measure_result(m, r, h));
    EXPECT_NEAR(r.radius[place_3d], std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(r.radius[place_xy], std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(r.diameter[place_3d], 2.0 * std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(m.circle_centre.x, 1.0, 1e-15);
    EXPECT_NEAR(m.circle_centre.y, 1.0, 1e-15);
    // Flags run XY, YZ, ZX, 3D: YZ has its first two points equal, ZX its first and third.
    const uint8_t flags[4] = {1, 0, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.circle_valid[i], flags[i]) << i;
    // The history runs 3D, XY, YZ, ZX for values and flags alike, 0 where invalid.
    EXPECT_EQ(h.type[0], 4);
    // The history is ordered by place (3D, XY, YZ, ZX), so r.radius[k] is indexed by place k here
    // rather than by projection.
    const uint8_t history_flags[4] = {1, 1, 0, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(h.valid[0][k], history_flags[k]) << k;
        EXPECT_EQ(h.value[0][k], history_flags[k] ? r.radius[k] : 0.0) << k;
    }
}

TEST(CircleThroughPoints, RandomTriplesAgreeWithTheCircumradius)
{
    // A fixed seed keeps the 500 triples the same on every run.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    auto point = [&] { return glm::dvec3(coordinate(random), coordinate(random), coordinate(random)); };
    for (int i = 0; i < 500; ++i) {
        const glm::dvec3 a = point(), b = point(), c = point();
        MeasureResult r;
        MeasureHistory h;
        // Odd runs use mode 5 and even runs mode 6; both must give the same circle.
        MeasureState m = with_points(i % 2 ? 5 : 6, {a, b, c});
        ASSERT_TRUE(compute_measure_result(m, r, h)) << i;
        const double oracle = circumradius(a, b, c);
        EXPECT_NEAR(r.radius[place_3d], oracle, 1e-9 * oracle) << i;
        EXPECT_NEAR(r.diameter[place_3d], 2.0 * oracle, 2e-9 * oracle) << i;
        // A projection that leaves a proper triangle gives that triangle's circumradius.
        for (int projection = 0; projection < 3; ++projection) {
            const glm::dvec3 pa = project_point(a, projection);
            const glm::dvec3 pb = project_point(b, projection);
            const glm::dvec3 pc = project_point(c, projection);
            // atan2 of the cross and dot products gives the angle at pa and stays accurate near 0
            // and 180 degrees. Skipping within 0.2 degrees stays clear of the 0.1-degree cut-off,
            // so borderline projections are never asserted.
            const double spread = std::atan2(glm::length(glm::cross(pb - pa, pc - pa)), glm::dot(pb - pa, pc - pa));
            if (spread < 0.2 * std::numbers::pi / 180.0 || spread > 179.8 * std::numbers::pi / 180.0)
                continue;
            ASSERT_EQ(r.circle_valid[projection], 1) << i;
            const double projected = circumradius(pa, pb, pc);
            EXPECT_NEAR(r.radius[kValuePlaceOfProjection[projection]], projected, 1e-7 * projected)
                << i << " projection " << projection;
        }
        // The centre mapped back from the circle's plane is equidistant from the three points.
        const glm::dvec3 centre = centre_in_space(m);
        // Checks circle_rotation and circle_centre together: a wrong turn or centre would move the
        // mapped point away from one of the three picks.
        EXPECT_NEAR(glm::length(centre - a), oracle, 1e-8 * oracle) << i;
        EXPECT_NEAR(glm::length(centre - b), oracle, 1e-8 * oracle) << i;
        EXPECT_NEAR(glm::length(centre - c), oracle, 1e-8 * oracle) << i;
    }
}

TEST(CircleThroughPoints, CirclesInVerticalPlanesAtEveryAzimuthAreNumbers)
{
    // Three points of a vertical plane through the z axis, turned in steps of 0.1 degree: the turn
    // of the plane takes the arc sine of a value that rounds to just past 1.
    for (int step = 0; step < 3600; ++step) {
        // 3600 steps of 0.1 degree cover azimuths 0 to 359.9.
        const double azimuth = step * 0.1 * std::numbers::pi / 180.0;
        const glm::dvec3 along(std::cos(azimuth), std::sin(azimuth), 0.0);
        // All three points lie in the vertical plane spanned by along and the z axis.
        const glm::dvec3 a(0, 0, 0), b = 3.0 * along, c = 1.0 * along + glm::dvec3(0, 0, 2);
        MeasureResult r;
        MeasureHistory h;
        MeasureState m = with_points(5, {a, b, c});
        ASSERT_TRUE(compute_measure_result(m, r, h)) << step;
        const double oracle = circumradius(a, b, c);
        ASSERT_TRUE(std::isfinite(r.radius[place_3d])) << step;
        EXPECT_NEAR(r.radius[place_3d], oracle, 1e-9) << step;
        EXPECT_NEAR(glm::length(centre_in_space(m) - c), oracle, 1e-9) << step;
    }
    // The worked case: (0, 0, 0), (1, 1, 0), (0, 0, 1) has radius sqrt(3) / 2.
    MeasureResult r;
    MeasureHistory h;
    // Legs √2, √3 and 1, and (1,1,0) × (0,0,1) = (1,−1,0) of length √2, give √6 / (2√2) = √3 / 2.
    MeasureState m = with_points(5, {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}});
    ASSERT_TRUE(compute_measure_result(m, r, h));
    EXPECT_NEAR(r.radius[place_3d], std::sqrt(3.0) / 2.0, 1e-15);
    // Seen along z the points lie on a line: XY is invalid and holds no number.
    EXPECT_EQ(r.circle_valid[projection_xy], 0);
    // With a fresh history this is row 0; an invalid view stores 0 rather than its radius.
    EXPECT_EQ(h.value[0][place_xy], 0.0);
}

TEST(CircleThroughPoints, ProjectionFlagsFollowTheProjectedPoints)
{
    struct Case {
        const char* name;
        glm::dvec3 a, b, c;
        uint8_t flags[4]; // XY, YZ, ZX, 3D
    } const cases[] = {
        {"flat in z = 5", {0, 0, 5}, {4, 1, 5}, {1, 3, 5}, {1, 0, 0, 1}},
        {"flat in x = 2", {2, 0, 0}, {2, 4, 1}, {2, 1, 3}, {0, 1, 0, 1}},
        {"flat in y = -1", {0, -1, 0}, {4, -1, 1}, {1, -1, 3}, {0, 0, 1, 1}},
        {"two points on one vertical", {0, 0, 0}, {0, 0, 7}, {3, 4, 1}, {0, 1, 1, 1}},
        {"general", {0, 0, 0}, {4, 1, 2}, {1, 3, -2}, {1, 1, 1, 1}},
    };
    // In "two points on one vertical", a and b share x and y, so only the XY view collapses.
    for (const Case& c : cases) {
        MeasureResult r;
        MeasureHistory h;
        MeasureState m = with_points(6, {c.a, c.b, c.c});
        ASSERT_TRUE(compute_measure_result(m, r, h)) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(r.circle_valid[i], c.flags[i]) << c.name << " projection " << i;
            if (c.flags[i]) {
                const double oracle = circumradius(project_point(c.a, i), project_point(c.b, i), project_point(c.c, i));
                EXPECT_NEAR(r.diameter[kValuePlaceOfProjection[i]], 2.0 * oracle, 1e-9) << c.name << " " << i;
            }
        }
    }
}

TEST(CircleThroughPoints, CollinearPointsDropTheMeasurement)
{
    MeasureResult r;
    // The 9 is seeded to show that a rejected circle leaves earlier results in place.
    r.radius[place_xy] = 9.0;
    MeasureHistory h;
    MeasureState on_a_line = with_points(6, {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}});
    EXPECT_FALSE(compute_measure_result(on_a_line, r, h));
    // A rejected circle resets the step to 0, so all three points must be picked again.
    EXPECT_EQ(on_a_line.measure_step, 0);
    MeasureState two_equal = with_points(5, {{1, 2, 3}, {1, 2, 3}, {4, 0, 0}});
    EXPECT_FALSE(compute_measure_result(two_equal, r, h));
    EXPECT_EQ(two_equal.measure_step, 0);
    EXPECT_EQ(h.index, 0);
    EXPECT_EQ(r.radius[place_xy], 9.0) << "no earlier value is overwritten";
}

TEST(CircleThroughPoints, PointsWithin0Point1DegreeOfALineCountAsOnALine)
{
    // The angle at the first point between the legs to the other two, in degrees.
    struct Case {
        double degrees;
        bool stands;
    } const cases[] = {{0.05, false}, {0.15, true}, {179.85, true}, {179.95, false}};
    for (const Case& c : cases) {
        const double a = c.degrees * std::numbers::pi / 180.0;
        MeasureResult r;
        MeasureHistory h;
        // The third point lies on the radius-10 circle around the first, at angle a from the
        // second.
        MeasureState m = with_points(5, {{0, 0, 0}, {10, 0, 0}, {10 * std::cos(a), 10 * std::sin(a), 0}});
        EXPECT_EQ(compute_measure_result(m, r, h), c.stands) << c.degrees;
        // An accepted circle keeps step 3, its complete step; a rejected one drops to 0.
        EXPECT_EQ(m.measure_step, c.stands ? 3 : 0) << c.degrees;
    }
}

// The angle between two legs by an independent formula.
double angle_oracle(glm::dvec3 u, glm::dvec3 v)
{
    // Gives the angle in [0, 180] degrees, accurate near both ends where an arc cosine loses
    // precision; two zero legs give atan2(0, 0) = 0.
    return std::atan2(glm::length(glm::cross(u, v)), glm::dot(u, v)) * 180.0 / std::numbers::pi;
}

TEST(AngleResult, AngleAtACentreAgreesWithAtan2InEveryProjection)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    auto point = [&] { return glm::dvec3(coordinate(random), coordinate(random), coordinate(random)); };
    for (int i = 0; i < 300; ++i) {
        const glm::dvec3 v = point(), e1 = point(), e2 = point();
        MeasureResult r;
        MeasureHistory h;
        MeasureState m = with_points(7, {v, e1, e2});
        ASSERT_TRUE(compute_measure_result(m, r, h));
        // The history type for mode 7 is 6, as mode 1 gives 0, mode 2 gives 1 and mode 5 gives 4.
        EXPECT_EQ(h.type[0], 6);
        for (int projection = 0; projection < 4; ++projection) {
            const glm::dvec3 pv = project_point(v, projection);
            const double oracle = angle_oracle(project_point(e1, projection) - pv, project_point(e2, projection) - pv);
            const int place = kValuePlaceOfProjection[projection];
            // Random legs are almost never degenerate in any view, so every projection is expected
            // to be valid.
            EXPECT_EQ(r.angle_valid[projection], 1);
            EXPECT_NEAR(r.angle[place], oracle, 1e-6) << i << " projection " << projection;
            EXPECT_EQ(h.value[0][place], r.angle[place]);
            EXPECT_EQ(h.valid[0][place], 1);
        }
    }
}

TEST(AngleResult, WorkedExamples)
{
    MeasureResult r;
    MeasureHistory h;
    // Mode 7: 45 degrees in 3D and XY; YZ has the vertex on the first end, ZX its two ends equal.
    MeasureState centre = with_points(7, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_TRUE(compute_measure_result(centre, r, h));
    EXPECT_NEAR(r.angle[place_3d], 45.0, 1e-12);
    EXPECT_NEAR(r.angle[place_xy], 45.0, 1e-12);
    const uint8_t flags[4] = {1, 0, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.angle_valid[i], flags[i]) << i;
    EXPECT_EQ(r.angle[place_yz], 0.0);

    // Mode 9 on facets at right angles: 90; on facets with equal normals the 3D entry is invalid
    // and holds 180, and the history holds 0 for it.
    MeasureState planes;
    // Mode 9 reads the two facet normals from picks[3] and picks[7], which are set directly
    // instead of through with_points.
    planes.measure_mode = 9;
    planes.measure_step = 2;
    planes.picks[3] = glm::dvec4(0, 0, 1, 1);
    planes.picks[7] = glm::dvec4(1, 0, 0, 1);
    ASSERT_TRUE(compute_measure_result(planes, r, h));
    EXPECT_DOUBLE_EQ(r.angle[place_3d], 90.0);
    EXPECT_EQ(h.type[1], 8);
    // Equal normals make the 3D angle invalid. That entry still holds 180, while history row 2
    // records 0.
    planes.picks[7] = planes.picks[3];
    ASSERT_TRUE(compute_measure_result(planes, r, h));
    EXPECT_EQ(r.angle_valid[projection_3d], 0);
    EXPECT_EQ(r.angle[place_3d], 180.0);
    EXPECT_EQ(h.value[2][place_3d], 0.0);
    EXPECT_EQ(h.valid[2][place_3d], 0);
    EXPECT_EQ(planes.measure_step, 2) << "an angle stands even when its 3D value is invalid";

    // Mode 8: the second line's direction is laid off from the first line's start.
    MeasureState lines = with_points(8, {{5, 5, 5}, {6, 5, 5}, {20, 0, 0}, {20, 3, 0}});
    ASSERT_TRUE(compute_measure_result(lines, r, h));
    EXPECT_NEAR(r.angle[place_3d], 90.0, 1e-12);
    EXPECT_EQ(h.type[3], 7);
}

TEST(MeasureHistory, NumbersRunFrom1To100AndWrap)
{
    MeasureHistory h;
    MeasureResult r;
    // After 101 results the numbers run 1 to 100 and then back to 1, so result 101 lands in row 0;
    // row k − 1 holds result k.
    for (int k = 1; k <= 101; ++k) {
        MeasureState m = with_points(1, {{double(k), 0, 0}});
        ASSERT_TRUE(compute_measure_result(m, r, h));
        EXPECT_EQ(h.index, k <= 100 ? k : 1);
    }
    EXPECT_EQ(h.value[0][0], 101.0) << "result 101 overwrites entry 1";
    EXPECT_EQ(h.value[1][0], 2.0);
    EXPECT_EQ(h.value[99][0], 100.0);
}

} // namespace
