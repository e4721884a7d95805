#include "view/measure_click.h"

#include "measure_scene_fixture.h"
#include "view/measure_result.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace measure_fixture;

// One facet with vertices at pixels (500, 500), (600, 500), (500, 600). A hit at V0 resolves
// whatever a mode picks: the point V0, the edge V0-V1, the facet as a plane. A miss offers only a
// reference-line pixel, which nothing resolves while no section is shown.
struct Clicks {
    Scene scene;
    const PickCandidate hit_candidates[1] = {candidate(pick_facet, 0, 0)};
    const PickCandidate miss_candidates[1] = {candidate(pick_reference_line, 0, 0)};

    Clicks() { scene.store = make_store({facet({500, 500, 0}, {600, 500, 0}, {500, 600, 0})}); }

    void hit(MeasureState& m, MeasureResult& r) const
    {
        resolve_measure_click(m, r, scene.view(), {500, 500}, hit_candidates);
    }
    void miss(MeasureState& m, MeasureResult& r) const
    {
        resolve_measure_click(m, r, scene.view(), {300, 300}, miss_candidates);
    }
};

TEST(MeasureClick, StepMachineOfEveryMode)
{
    struct Case {
        int32_t mode;
        int32_t step;
        bool hit;
        int32_t after;
    } const cases[] = {
        // point
        {1, 0, true, 1}, {1, 1, true, 1}, {1, 1, false, 0}, {1, 0, false, 0},
        // two points: a finished distance starts afresh with the click
        {2, 0, true, 1}, {2, 1, true, 2}, {2, 2, true, 1}, {2, 1, false, 1}, {2, 2, false, 0},
        // point and plane
        {4, 0, true, 1}, {4, 1, true, 2}, {4, 2, true, 1}, {4, 1, false, 1}, {4, 2, false, 0},
        // three points
        {5, 0, true, 1}, {5, 2, true, 3}, {5, 3, true, 1}, {5, 3, false, 0}, {5, 1, false, 1},
        {6, 2, true, 3}, {6, 3, true, 1}, {7, 1, true, 2}, {7, 2, true, 3}, {7, 3, false, 0},
        // two lines (angle)
        {8, 0, true, 2}, {8, 2, true, 4}, {8, 4, true, 2}, {8, 2, false, 2}, {8, 4, false, 0},
        // two planes
        {9, 0, true, 1}, {9, 1, true, 2}, {9, 2, true, 1}, {9, 1, false, 1}, {9, 2, false, 0},
        // the first line of a distance of two lines
        {3, 0, true, 2}, {3, 4, true, 2}, {3, 4, false, 0}, {3, 2, false, 2},
        // the same edge twice: collinear lines give no distance
        {3, 2, true, 0},
        // no mode: nothing
        {0, 0, true, 0},
    };
    const Clicks clicks;
    for (const Case& c : cases) {
        MeasureState m;
        MeasureResult r;
        m.measure_mode = c.mode;
        m.measure_step = c.step;
        if (c.hit)
            clicks.hit(m, r);
        else
            clicks.miss(m, r);
        EXPECT_EQ(m.measure_step, c.after) << "mode " << c.mode << " step " << c.step << (c.hit ? " hit" : " miss");
    }
}

TEST(MeasureClick, ThirdClickStartsANewDistanceWithTheClickedPoint)
{
    Scene scene;
    scene.store = make_store({facet({100, 100, 0}, {400, 500, 0}, {100, 900, 0})});
    const PickCandidate candidates[] = {candidate(pick_facet, 0, 0)};
    MeasureState m;
    MeasureResult r;
    MeasureHistory h;
    m.measure_mode = 2;
    resolve_measure_click(m, r, scene.view(), {101, 99}, candidates);
    resolve_measure_click(m, r, scene.view(), {398, 503}, candidates);
    ASSERT_TRUE(compute_measure_result(m, r, h));
    EXPECT_DOUBLE_EQ(r.distance, 500.0);
    EXPECT_EQ(r.delta, glm::dvec3(300, 400, 0));
    resolve_measure_click(m, r, scene.view(), {100, 895}, candidates);
    EXPECT_EQ(m.measure_step, 1);
    EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(100, 900, 0));
    EXPECT_FALSE(compute_measure_result(m, r, h));
    EXPECT_EQ(h.index, 1);
}

// A box [0, 100] x [0, 200] x [0, 300] made of one facet through its extreme corners.
Scene box_scene()
{
    Scene scene;
    scene.store = make_store({facet({0, 0, 0}, {100, 200, 0}, {50, 100, 300})});
    return scene;
}

// Two clicks of a mode, each offering one candidate of model 0: of the given kind, by its id.
struct TwoClicks {
    MeasureState m;
    MeasureResult r;
    MeasureHistory h;

    TwoClicks(const Scene& scene, int32_t mode, int32_t kind, int32_t first_id, int32_t second_id)
    {
        m.measure_mode = mode;
        const PickCandidate first[] = {candidate(kind, 0, first_id)};
        const PickCandidate second[] = {candidate(kind, 0, second_id)};
        resolve_measure_click(m, r, scene.view(), {0, 0}, first);
        resolve_measure_click(m, r, scene.view(), {0, 0}, second);
    }
};

// Two clicks on edges of that box, by edge id.
struct TwoEdges : TwoClicks {
    TwoEdges(const Scene& scene, int32_t mode, int32_t first_edge, int32_t second_edge)
        : TwoClicks(scene, mode, pick_box_edge, first_edge, second_edge)
    {
    }
};

TEST(MeasureClick, AngleOfTwoBoxEdgesSharingACornerStartsAtIt)
{
    // Edge 4 runs along Y from corner 0 to corner 2; edge 2 along X from corner 2 to corner 3.
    TwoEdges e(box_scene(), 8, 4, 2);
    ASSERT_EQ(e.m.measure_step, 4);
    EXPECT_EQ(xyz(e.m.picks[0]), glm::dvec3(0, 200, 0));
    EXPECT_EQ(xyz(e.m.picks[1]), glm::dvec3(0, 0, 0));
    EXPECT_EQ(xyz(e.m.picks[2]), glm::dvec3(0, 200, 0));
    EXPECT_EQ(xyz(e.m.picks[3]), glm::dvec3(100, 200, 0));
    ASSERT_TRUE(compute_measure_result(e.m, e.r, e.h));
    EXPECT_DOUBLE_EQ(e.r.angle[place_3d], 90.0);
    EXPECT_EQ(e.h.type[0], 7);
}

TEST(MeasureClick, DistanceOfTwoParallelBoxEdges)
{
    const Scene scene = box_scene();
    // Edges 8 (x min, y min) and 11 (x max, y max), both along Z: sqrt(100² + 200²) apart.
    TwoEdges parallel(scene, 3, 8, 11);
    ASSERT_EQ(parallel.m.measure_step, 4);
    EXPECT_EQ(parallel.m.not_exactly_parallel, 0);
    ASSERT_TRUE(compute_measure_result(parallel.m, parallel.r, parallel.h));
    EXPECT_DOUBLE_EQ(parallel.r.distance, std::sqrt(50000.0));
    // From the first edge to the second.
    EXPECT_DOUBLE_EQ(parallel.r.delta.x, 100.0);
    EXPECT_DOUBLE_EQ(parallel.r.delta.y, 200.0);
    EXPECT_DOUBLE_EQ(parallel.r.delta.z, 0.0);
    EXPECT_EQ(parallel.h.type[0], 2);

    // Edges along Z and along X are not parallel: the measurement is dropped, no result.
    TwoEdges crossing(scene, 3, 8, 0);
    EXPECT_EQ(crossing.m.measure_step, 0);
    EXPECT_FALSE(compute_measure_result(crossing.m, crossing.r, crossing.h));
    EXPECT_EQ(crossing.h.index, 0);
}

TEST(MeasureClick, DistanceOfAPointFromAPlaneWhateverTheStoredNormal)
{
    // The plane through V0, V1, V2 is oblique; the point is off it.
    const glm::vec3 v0(10, 20, 30), v1(60, 25, 10), v2(20, 80, 50);
    const glm::dvec3 p(300, 300, 0);
    const glm::dvec3 n = glm::normalize(glm::cross(glm::dvec3(v1) - glm::dvec3(v0), glm::dvec3(v2) - glm::dvec3(v0)));
    const glm::dvec3 oracle_foot = p - glm::dot(p - glm::dvec3(v0), n) * n;
    for (const glm::vec3 stored : {glm::vec3(n), glm::vec3(n) * 7.0f, glm::vec3(0.0f), glm::vec3(0, 0, 1)}) {
        Scene scene;
        scene.store = make_store({join({facet(v0, v1, v2, stored), facet({300, 300, 0}, {900, 300, 0}, {300, 900, 0})})});
        MeasureState m;
        MeasureResult r;
        MeasureHistory h;
        m.measure_mode = 4;
        const PickCandidate point[] = {candidate(pick_facet, 0, 1)};
        const PickCandidate plane[] = {candidate(pick_facet, 0, 0)};
        resolve_measure_click(m, r, scene.view(), {302, 301}, point);
        resolve_measure_click(m, r, scene.view(), {0, 0}, plane);
        ASSERT_EQ(m.measure_step, 2);
        ASSERT_TRUE(compute_measure_result(m, r, h));
        EXPECT_NEAR(glm::length(r.foot - oracle_foot), 0.0, 1e-9) << stored.x << "," << stored.y << "," << stored.z;
        EXPECT_NEAR(r.distance, glm::length(p - oracle_foot), 1e-9);
        EXPECT_EQ(r.delta, r.foot - p);
    }
}

TEST(MeasureClick, AngleOfTwoPlanesWhateverTheStoredNormals)
{
    // A facet in z = 0 facing +Z and one through the X axis facing (0, -0.8, 0.6), both by their
    // winding order: the planes meet at 180 degrees less the angle between those normals.
    const glm::vec3 a0(0, 0, 0), a1(100, 0, 0), a2(0, 100, 0);
    const glm::vec3 b0(0, 0, 0), b1(100, 0, 0), b2(0, 60, 80);
    const glm::vec3 na(0, 0, 1), nb(0, -0.8f, 0.6f);
    const double planes_angle = 180.0 - std::acos(0.6) * 180.0 / std::numbers::pi;
    struct Case {
        const char* name;
        glm::vec3 stored_a;
        glm::vec3 stored_b;
    } const cases[] = {
        {"as the winding", na, nb}, {"zero", glm::vec3(0.0f), glm::vec3(0.0f)},
        {"one flipped", -na, nb},   {"scaled and flipped", na * 5.0f, -nb * 0.01f},
        {"unrelated", glm::vec3(1, 0, 0), glm::vec3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.store = make_store({join({facet(a0, a1, a2, c.stored_a), facet(b0, b1, b2, c.stored_b)})});
        TwoClicks planes(scene, 9, pick_facet, 0, 1);
        ASSERT_EQ(planes.m.measure_step, 2) << c.name;
        ASSERT_TRUE(compute_measure_result(planes.m, planes.r, planes.h)) << c.name;
        EXPECT_EQ(planes.r.angle_valid[projection_3d], 1) << c.name;
        EXPECT_NEAR(planes.r.angle[place_3d], planes_angle, 1e-9) << c.name << ": 3D";
        EXPECT_EQ(planes.r.angle_valid[projection_yz], 1) << c.name;
        EXPECT_NEAR(planes.r.angle[place_yz], planes_angle, 1e-9) << c.name << ": YZ";
        EXPECT_EQ(planes.r.angle_valid[projection_xy], 0) << c.name << ": the first normal has no XY part";
    }
}

TEST(MeasureClick, EmptyClickClearsOnlyAFinishedMeasurement)
{
    struct Case {
        int32_t mode;
        int32_t step;
        bool cleared;
    } const cases[] = {
        {0, 0, false}, {1, 1, true}, {2, 1, false}, {2, 2, true}, {3, 2, false}, {3, 4, true},
        {4, 2, true},  {5, 3, true}, {7, 0, false}, {8, 4, true}, {9, 1, false}, {9, 2, true},
    };
    for (const Case& c : cases) {
        MeasureState m;
        m.measure_mode = c.mode;
        m.measure_step = c.step;
        EXPECT_EQ(clear_finished_measurement(m), c.cleared) << c.mode << "/" << c.step;
        EXPECT_EQ(m.measure_step, c.cleared ? 0 : c.step);
    }
}

TEST(MeasureClick, EscTakesBackTheLastPick)
{
    struct Case {
        int32_t mode;
        int32_t step;
        bool running;
        int32_t after;
    } const cases[] = {
        {0, 0, false, 0}, {1, 1, true, 0}, {2, 2, true, 1}, {2, 1, true, 0}, {3, 4, true, 2}, {3, 2, true, 0},
        {3, 0, true, 0},  {4, 2, true, 1}, {4, 1, true, 0}, {5, 3, true, 2}, {5, 2, true, 1}, {6, 3, true, 2},
        {7, 1, true, 0},  {8, 4, true, 2}, {8, 2, true, 0}, {9, 2, true, 1}, {9, 1, true, 0}, {9, 0, true, 0},
    };
    for (const Case& c : cases) {
        MeasureState m;
        m.measure_mode = c.mode;
        m.measure_step = c.step;
        m.picks[0] = glm::dvec4(1, 2, 3, 1);
        EXPECT_EQ(take_back_measure_pick(m), c.running) << c.mode << "/" << c.step;
        EXPECT_EQ(m.measure_step, c.after) << c.mode << "/" << c.step;
        EXPECT_EQ(m.picks[0], glm::dvec4(1, 2, 3, 1)) << "the entries stay";
    }
}

} // namespace
