/*
 * Checks the vertex arrays that the measurement overlay builders make from a MeasureState. It
 * covers how many vertices the point, line, surface, circle and selection-line builders each write
 * for every mode and step tested, and where those vertices sit. state() fills each pick with its
 * own values, so any vertex can be traced back to the pick it came from. drawn() lists the counts
 * the recording draws, so the tests can check that a build never falls short, also after Esc
 * lowers the step without a rebuild. The circle tests trace the 180 two-degree segments, and use
 * compute_measure_result to check that a computed circle passes through its picks.
 */
#include "overlays/measure_overlays.h"
#include "view/measure_result.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Builds a state at the given mode and step in which each pick entry i holds (10i+1, 10i+2, 10i+3,
// 1), e.g. pick 2 is (21, 22, 23). This lets every vertex a builder writes be matched to the entry
// it came from; w is 1, and only xyz is compared.
MeasureState state(int32_t mode, int32_t step)
{
    MeasureState m;
    m.measure_mode = mode;
    m.measure_step = step;
    for (int i = 0; i < kMeasurePickEntries; ++i)
        m.picks[i] = glm::dvec4(10 * i + 1, 10 * i + 2, 10 * i + 3, 1);
    return m;
}

// Reads vertex i as three floats starting at stride * i. Stride 3 fits the position-only arrays,
// and stride 6 fits the surface array, whose vertices carry a normal after the position.
glm::vec3 vertex(const std::vector<float>& v, size_t i, size_t stride = 3)
{
    return {v[stride * i], v[stride * i + 1], v[stride * i + 2]};
}

// The xyz of pick i as floats, the form in which the builders' float arrays are compared.
glm::vec3 pick(const MeasureState& m, int i) { return glm::vec3(m.picks[i]); }

// Vertices each measurement group draws for a mode and step, as the recording counts them:
// points, selection lines, result lines, surfaces, circle.
struct DrawnCounts {
    int points, select_lines, result_lines, surface, circle;
};

// Maps mode m and step t to the counts drawn at that step. For example, m = 3 and t = 4 give 4
// points, 4 selection-line vertices and 6 result-line vertices; any pair not matched below leaves
// every count at 0.
DrawnCounts drawn(int m, int t)
{
    DrawnCounts d{};
    // Points follow the step in modes 2 to 8, but mode 1 draws its point only at step 1 and mode 9
    // draws none.
    if ((m == 1 && t == 1) || (m >= 2 && m <= 8 && t >= 1))
        d.points = t;
    // Modes 3 and 8 draw one selected edge at step 2 and both edges at step 4; mode 7 reaches its
    // second pair one step earlier, at step 3.
    if (m == 3 || m == 8)
        d.select_lines = t == 2 ? 2 : t == 4 ? 4 : 0;
    if (m == 7)
        d.select_lines = t == 2 ? 2 : t == 3 ? 4 : 0;
    // Two result-line vertices make one segment; mode 3 at step 4 draws three segments, so six
    // vertices.
    if ((m == 2 && t == 2) || (m == 4 && t == 2) || (m == 8 && t == 4))
        d.result_lines = 2;
    if (m == 3 && t == 4)
        d.result_lines = 6;
    // Surface counts are triangle vertices: one facet in mode 4, and one or two facets in mode 9.
    if (m == 4 && t == 2)
        d.surface = 3;
    if (m == 9)
        d.surface = t == 1 ? 3 : t == 2 ? 6 : 0;
    // The circle is 360 vertices, 180 segments of two vertices each, drawn only at step 3 of mode
    // 5 or 6.
    if ((m == 5 || m == 6) && t == 3)
        d.circle = 360;
    return d;
}

TEST(MeasureOverlays, EveryReachableModeAndStepBuildsWhatIsDrawn)
{
    // The exact vertex counts each builder must return for a mode and step, in field order; note
    // that select_lines comes last, after circle.
    struct Case {
        int m, t;
        size_t points, lines, surface, circle, select_lines; // vertices
    } const cases[] = {
        {0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0},
        {2, 0, 0, 0, 0, 0, 0}, {2, 1, 1, 0, 0, 0, 0}, {2, 2, 2, 2, 0, 0, 0},
        {3, 0, 0, 0, 0, 0, 0}, {3, 2, 2, 0, 0, 0, 2}, {3, 4, 4, 6, 0, 0, 4},
        {4, 0, 0, 0, 0, 0, 0}, {4, 1, 1, 0, 0, 0, 0}, {4, 2, 2, 2, 3, 0, 0},
        {5, 1, 1, 0, 0, 0, 0}, {5, 2, 2, 0, 0, 0, 0}, {5, 3, 3, 0, 0, 360, 0},
        {6, 3, 3, 0, 0, 360, 0}, {7, 1, 1, 0, 0, 0, 0}, {7, 2, 2, 0, 0, 0, 2},
        {7, 3, 3, 0, 0, 0, 4}, {8, 2, 2, 0, 0, 0, 2}, {8, 4, 4, 2, 0, 0, 4},
        {9, 0, 0, 0, 0, 0, 0}, {9, 1, 0, 0, 3, 0, 0}, {9, 2, 0, 0, 6, 0, 0},
    };
    MeasureResult result;
    for (const Case& c : cases) {
        MeasureState m = state(c.m, c.t);
        // Every case gets the same nonzero radius of 2, so the circle's count is compared at one
        // size.
        m.circle_radius = 2.0;
        const std::vector<float> points = build_measure_point(m, result);
        const std::vector<float> lines = build_measure_line(m, result);
        const std::vector<float> surface = build_measure_surface(m);
        const std::vector<float> circle = build_measure_circle(m);
        const std::vector<float> select_lines = build_measure_select_line(m);
        // Points, result lines, the circle and selection lines hold three floats per vertex; the
        // surface holds six, position then normal.
        EXPECT_EQ(points.size(), 3 * c.points) << c.m << "/" << c.t;
        EXPECT_EQ(lines.size(), 3 * c.lines) << c.m << "/" << c.t;
        EXPECT_EQ(surface.size(), 6 * c.surface) << c.m << "/" << c.t;
        EXPECT_EQ(circle.size(), 3 * c.circle) << c.m << "/" << c.t;
        EXPECT_EQ(select_lines.size(), 3 * c.select_lines) << c.m << "/" << c.t;

        // Every group the recording draws finds at least the vertices it draws.
        const DrawnCounts d = drawn(c.m, c.t);
        // Divided back into vertices, each build must hold at least what drawn() says is drawn, so
        // what is drawn stays within what was built.
        EXPECT_GE(points.size() / 3, static_cast<size_t>(d.points)) << c.m << "/" << c.t;
        EXPECT_GE(select_lines.size() / 3, static_cast<size_t>(d.select_lines)) << c.m << "/" << c.t;
        EXPECT_GE(lines.size() / 3, static_cast<size_t>(d.result_lines)) << c.m << "/" << c.t;
        EXPECT_GE(surface.size() / 6, static_cast<size_t>(d.surface)) << c.m << "/" << c.t;
        EXPECT_GE(circle.size() / 3, static_cast<size_t>(d.circle)) << c.m << "/" << c.t;
    }
}

TEST(MeasureOverlays, AfterEscTheDrawnCountsFitTheEarlierBuild)
{
    // Esc lowers the step without rebuilding: what the lower step draws must fit what the higher
    // step built.
    MeasureResult result;
    // Each case builds at step from and draws at step to. For example, mode 3 built at step 4 has
    // 4 points and 4 selection vertices, and drawn at step 2 it needs 2 of each.
    struct Case {
        int m, from, to;
    } const cases[] = {{2, 2, 1}, {3, 4, 2}, {4, 2, 1}, {5, 3, 2}, {5, 3, 1}, {7, 3, 2}, {8, 4, 2}, {9, 2, 1}};
    for (const Case& c : cases) {
        const MeasureState built = state(c.m, c.from);
        const DrawnCounts d = drawn(c.m, c.to);
        EXPECT_GE(build_measure_point(built, result).size() / 3, static_cast<size_t>(d.points)) << c.m;
        EXPECT_GE(build_measure_select_line(built).size() / 3, static_cast<size_t>(d.select_lines)) << c.m;
        EXPECT_GE(build_measure_surface(built).size() / 6, static_cast<size_t>(d.surface)) << c.m;
    }
}

TEST(MeasureOverlays, PointsAreThePicksAndInMode4TheFoot)
{
    MeasureResult result;
    result.foot = glm::dvec3(7, 8, 9);
    // Mode 7 at step 3 puts out the first three picks as points, in order; in mode 4 at step 2 the
    // second point is result.foot instead of pick 1.
    const MeasureState three = state(7, 3);
    const std::vector<float> points = build_measure_point(three, result);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vertex(points, i), pick(three, i));
    const std::vector<float> plane = build_measure_point(state(4, 2), result);
    // Both states fill their picks the same way, so pick(three, 0) is also mode 4's first pick.
    EXPECT_EQ(vertex(plane, 0), pick(three, 0));
    EXPECT_EQ(vertex(plane, 1), glm::vec3(7, 8, 9));
}

TEST(MeasureOverlays, ExtensionsReachTheFeetThatLieBeyondTheEdges)
{
    // First edge from (0, 0, 0) to (10, 0, 0); second edge from (0, 5, 0) to (10, 5, 0).
    struct Case {
        const char* name;
        double f0x;
        glm::vec3 first_from; // zero line when (0, 0, 0) and the foot inside
        bool drawn;
    } const cases[] = {
        {"foot inside the edge", 4.0, {0, 0, 0}, false},
        {"foot at an end", 10.0, {0, 0, 0}, false},
        {"foot beyond the second end", 14.0, {10, 0, 0}, true},
        {"foot before the first end", -3.0, {0, 0, 0}, true},
    };
    MeasureResult result;
    for (const Case& c : cases) {
        // Mode 3 at step 4, with the two edges along x at y = 0 and y = 5; the feet set below are
        // the ends of the drawn perpendicular.
        MeasureState m = state(3, 4);
        m.picks[0] = glm::dvec4(0, 0, 0, 1);
        m.picks[1] = glm::dvec4(10, 0, 0, 1);
        m.picks[2] = glm::dvec4(0, 5, 0, 1);
        m.picks[3] = glm::dvec4(10, 5, 0, 1);
        m.perpendicular_foot[0] = glm::dvec3(c.f0x, 0, 0);
        m.perpendicular_foot[1] = glm::dvec3(c.f0x, 5, 0);
        const std::vector<float> lines = build_measure_line(m, result);
        // Six vertices: the perpendicular between the feet, then one extension per edge from its
        // nearer end to its foot, left all zero when the foot lies on the edge or at an end.
        ASSERT_EQ(lines.size(), 18u) << c.name;
        EXPECT_EQ(vertex(lines, 0), glm::vec3(c.f0x, 0, 0)) << c.name;
        EXPECT_EQ(vertex(lines, 1), glm::vec3(c.f0x, 5, 0)) << c.name;
        // For example, foot x 14 lies beyond (10, 0, 0), so the first extension runs from there to
        // (14, 0, 0) and the second from (10, 5, 0) to (14, 5, 0).
        if (c.drawn) {
            EXPECT_EQ(vertex(lines, 2), c.first_from) << c.name;
            EXPECT_EQ(vertex(lines, 3), glm::vec3(c.f0x, 0, 0)) << c.name;
            EXPECT_EQ(vertex(lines, 4), c.first_from + glm::vec3(0, 5, 0)) << c.name;
            EXPECT_EQ(vertex(lines, 5), glm::vec3(c.f0x, 5, 0)) << c.name;
        } else {
            for (size_t i = 2; i < 6; ++i)
                EXPECT_EQ(vertex(lines, i), glm::vec3(0.0f)) << c.name;
        }
    }
    // A foot as far from both ends takes the second end.
    MeasureState tie = state(3, 4);
    tie.picks[0] = glm::dvec4(0, 0, 0, 1);
    tie.picks[1] = glm::dvec4(0, 2, 0, 1);
    // Foot (5, 1, 0) is sqrt(26) from both (0, 0, 0) and (0, 2, 0), so the extension starts at
    // pick 1.
    tie.perpendicular_foot[0] = glm::dvec3(5, 1, 0);
    const std::vector<float> lines = build_measure_line(tie, result);
    EXPECT_EQ(vertex(lines, 2), glm::vec3(0, 2, 0));
    EXPECT_EQ(vertex(lines, 3), glm::vec3(5, 1, 0));
}

TEST(MeasureOverlays, AngleOfTwoLinesCopiesTheSecondDirectionToTheFirstStart)
{
    MeasureResult result;
    MeasureState m = state(8, 4);
    // Mode 8 at step 4 writes one segment from pick 0 along pick 3 - pick 2. Here that direction
    // is (31, 32, 33) - (21, 22, 23) = (10, 10, 10), so the segment ends at (11, 12, 13).
    const std::vector<float> copy = build_measure_line(m, result);
    ASSERT_EQ(copy.size(), 6u);
    EXPECT_EQ(vertex(copy, 0), pick(m, 0));
    EXPECT_EQ(vertex(copy, 1), pick(m, 0) + (pick(m, 3) - pick(m, 2)));
    // When the second line starts at the first line's start, the segment is still written, but as
    // two zero vertices.
    m.picks[2] = m.picks[0];
    const std::vector<float> shared = build_measure_line(m, result);
    ASSERT_EQ(shared.size(), 6u);
    EXPECT_EQ(vertex(shared, 0), glm::vec3(0.0f));
    EXPECT_EQ(vertex(shared, 1), glm::vec3(0.0f));
}

TEST(MeasureOverlays, SurfacesCarryTheirFacetsNormalsOrNone)
{
    const MeasureState planes = state(9, 2);
    const std::vector<float> surface = build_measure_surface(planes);
    // Mode 9 at step 2 gives two triangles at six floats per vertex, 36 floats in all.
    ASSERT_EQ(surface.size(), 36u);
    for (int i = 0; i < 6; ++i) {
        // Triangle one takes picks 0 to 2 with pick 3 as its normal, and triangle two takes picks
        // 4 to 6 with pick 7, so entry 3 is never a position.
        const int entry = i < 3 ? i : i + 1;
        EXPECT_EQ(vertex(surface, i, 6), pick(planes, entry)) << i;
        EXPECT_EQ(glm::vec3(surface[6 * i + 3], surface[6 * i + 4], surface[6 * i + 5]), pick(planes, i < 3 ? 3 : 7));
    }
    // The mode 4 facet is picks 1 to 3 with zero normals; the picks match across states because
    // state() fills them the same way.
    const std::vector<float> facet = build_measure_surface(state(4, 2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vertex(facet, i, 6), pick(planes, i + 1));
        EXPECT_EQ(glm::vec3(facet[6 * i + 3], facet[6 * i + 4], facet[6 * i + 5]), glm::vec3(0.0f));
    }
}

TEST(MeasureOverlays, SelectionLinesJoinThePicks)
{
    const MeasureState centre = state(7, 3);
    const std::vector<float> legs = build_measure_select_line(centre);
    // Two legs of two vertices each; the second leg in mode 7 joins pick 0 to pick 2.
    ASSERT_EQ(legs.size(), 12u);
    EXPECT_EQ(vertex(legs, 2), pick(centre, 0));
    EXPECT_EQ(vertex(legs, 3), pick(centre, 2));
    const MeasureState lines = state(3, 4);
    const std::vector<float> edges = build_measure_select_line(lines);
    // In mode 3 at step 4, the second segment is the second edge, from pick 2 to pick 3.
    ASSERT_EQ(edges.size(), 12u);
    EXPECT_EQ(vertex(edges, 2), pick(lines, 2));
    EXPECT_EQ(vertex(edges, 3), pick(lines, 3));
}

// The circle of three picks, placed by radius, centre and turn as a measurement leaves them.
MeasureState circle_state(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c, double radius, glm::dvec2 centre, glm::dvec2 turn)
{
    // Mode 5 at step 3 with the three given picks; the radius, centre and turn are set directly
    // rather than computed, so only the drawing is tested.
    MeasureState m = state(5, 3);
    m.picks[0] = glm::dvec4(a, 1);
    m.picks[1] = glm::dvec4(b, 1);
    m.picks[2] = glm::dvec4(c, 1);
    m.circle_radius = radius;
    m.circle_centre = centre;
    m.circle_rotation = turn;
    return m;
}

TEST(MeasureOverlays, CircleIn180StepsOf2Degrees)
{
    // (0, 0, 0), (2, 0, 0), (0, 2, 0): radius sqrt(2) about (1, 1, 0), the plane z = 0 unturned.
    const double r = std::sqrt(2.0);
    const MeasureState m = circle_state({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, r, {1, 1}, {0, 0});
    const std::vector<float> circle = build_measure_circle(m);
    // 360 vertices of three floats each; vertex 0 is the centre plus the radius along the plane's
    // first axis.
    ASSERT_EQ(circle.size(), 1080u);
    const glm::vec3 centre(1, 1, 0);
    EXPECT_NEAR(glm::length(vertex(circle, 0) - (centre + glm::vec3(float(r), 0, 0))), 0.0f, 1e-6f);
    for (size_t k = 0; k < 180; ++k) {
        // Segments join up, each 2 degrees of the circle.
        if (k > 0) {
            EXPECT_EQ(vertex(circle, 2 * k), vertex(circle, 2 * k - 1)) << k;
        }
        const glm::vec3 p = vertex(circle, 2 * k);
        const glm::vec3 q = vertex(circle, 2 * k + 1);
        // Every vertex lies within 1e-4 of the radius, and every segment is a 2-degree chord, 2 r
        // sin(1 degree), about 0.0494 for r = sqrt(2).
        EXPECT_NEAR(glm::length(p - centre), r, 1e-4 * r) << k;
        EXPECT_NEAR(glm::length(q - p), 2.0 * r * std::sin(std::acos(-1.0) / 180.0), 1e-4) << k;
        // With no turn, the circle stays in the plane z = 0.
        EXPECT_EQ(p.z, 0.0f);
    }
    // The last point comes back close to the first.
    EXPECT_NEAR(glm::length(vertex(circle, 359) - vertex(circle, 0)), 0.0f, 1e-4f);
}

// Distance from p to the nearest vertex of the drawn circle.
float distance_to_circle(const std::vector<float>& circle, glm::dvec3 p)
{
    // Starts far above any expected distance, so an empty circle returns this value and fails the
    // callers' bounds.
    float nearest = 1e30f;
    for (size_t k = 0; k < circle.size() / 3; ++k)
        nearest = std::min(nearest, glm::length(vertex(circle, k) - glm::vec3(p)));
    return nearest;
}

TEST(MeasureOverlays, TurnedCirclePassesThroughThePicks)
{
    // A circle through P0 in a tilted plane: the plane's point (u, v) lies at P0 + Ry(ry) Rx(rx)
    // (u, v, 0), with the rotations written out here; the centre (3, 4) is 5 from P0.
    const double rx = -0.6;
    const double ry = 0.9;
    const glm::dvec2 centre(3.0, 4.0);
    const double r = 5.0;
    const glm::dvec3 p0(5, 6, 7);
    // Maps an angle to 3D: the plane point (u, v) on the circle is turned by rx about x, then by
    // ry about y, then moved to P0. The angle whose cosine is -0.6 and sine is -0.8 gives (0, 0),
    // which is P0 itself.
    auto on_circle = [&](double angle) {
        const double u = centre.x + r * std::cos(angle);
        const double v = centre.y + r * std::sin(angle);
        const glm::dvec3 x_turned(u, v * std::cos(rx), v * std::sin(rx));
        return p0 + glm::dvec3(x_turned.x * std::cos(ry) + x_turned.z * std::sin(ry), x_turned.y,
                               -x_turned.x * std::sin(ry) + x_turned.z * std::cos(ry));
    };
    const glm::dvec3 b = on_circle(0.4);
    const glm::dvec3 c = on_circle(2.5);
    const std::vector<float> circle = build_measure_circle(circle_state(p0, b, c, r, centre, {rx, ry}));
    ASSERT_EQ(circle.size(), 1080u);
    // Each point lies within half a 2-degree chord of a vertex.
    const float half_chord = static_cast<float>(r * std::sin(std::acos(-1.0) / 180.0)) + 1e-4f;
    for (const glm::dvec3& p : {p0, b, c, on_circle(4.0)})
        EXPECT_LT(distance_to_circle(circle, p), half_chord);
}

TEST(MeasureOverlays, CircleOfAMeasurementPassesThroughItsPicks)
{
    // The circle the measurement computes for three picks, drawn: through all three, also for a
    // plane whose normal points down and for a vertical plane.
    const glm::dvec3 triples[][3] = {
        {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
        {{1, 2, 3}, {4, -1, 0}, {-2, 5, 1}},
        {{10, 0, 0}, {0, 10, 0}, {3, 3, 9}},
        {{0, 0, 0}, {3, 3, 0}, {1, 1, 2}},
    };
    // The last triple lies in the plane x = y, which contains the z axis.
    for (const auto& t : triples) {
        // Mode 6 at step 3 with the triple as picks; compute_measure_result must succeed and leave
        // in m the radius, centre and turn that build_measure_circle reads.
        MeasureState m = state(6, 3);
        for (int i = 0; i < 3; ++i)
            m.picks[i] = glm::dvec4(t[i], 1);
        MeasureResult result;
        MeasureHistory history;
        ASSERT_TRUE(compute_measure_result(m, result, history));
        const std::vector<float> circle = build_measure_circle(m);
        ASSERT_EQ(circle.size(), 1080u);
        // The tolerance follows the radius the measurement computed, e.g. sqrt(2) for the first
        // triple.
        const float half_chord = static_cast<float>(m.circle_radius * std::sin(std::acos(-1.0) / 180.0)) + 1e-4f;
        for (const glm::dvec3& p : t)
            EXPECT_LT(distance_to_circle(circle, p), half_chord);
    }
}

} // namespace
