#include "view/measure_picks.h"

#include "measure_scene_fixture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace measure_fixture;

// A facet whose vertices lie at window pixels (500, 500), (600, 500) and (500, 600), at depth 7.
std::vector<float> corner_facet() { return facet({500, 500, 7}, {600, 500, 7}, {500, 600, 7}); }

Scene scene_of(const std::vector<std::vector<float>>& models)
{
    Scene s;
    s.store = make_store(models);
    return s;
}

TEST(PickMeasurePoint, SnapsToAFacetVertexWithinSevenPixels)
{
    Scene scene = scene_of({corner_facet()});
    const PickCandidate candidates[] = {candidate(pick_facet, 0, 0)};
    struct Case {
        glm::vec2 release;
        bool picked;
    } const cases[] = {
        {{505, 500}, true}, {{500, 494}, true}, {{506, 506}, true}, {{507, 500}, false}, {{508, 500}, false},
        {{493, 500}, false},
    };
    for (const Case& c : cases) {
        MeasureState m;
        m.measure_mode = 1;
        EXPECT_EQ(pick_measure_point(m, scene.view(), c.release, candidates), c.picked) << c.release.x << "," << c.release.y;
        EXPECT_EQ(m.measure_step, c.picked ? 1 : 0);
        if (c.picked) {
            EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(500, 500, 7));
            EXPECT_EQ(m.picks[0].w, 1.0);
            EXPECT_EQ(m.pick_kind[0], pick_facet);
        }
    }
}

TEST(PickMeasurePoint, FirstNearVertexOfACandidateAndLastMatchingCandidate)
{
    // Facet 0 has V0 and V1 near the release point, V1 nearer; facet 1 has its V1 near it.
    Scene scene = scene_of({join({facet({500, 500, 7}, {504, 500, 7}, {500, 600, 7}), facet({900, 900, 0}, {502, 503, 1}, {900, 1000, 0})})});
    const glm::vec2 release(503, 501);
    MeasureState m;
    m.measure_mode = 2;
    const PickCandidate first_only[] = {candidate(pick_facet, 0, 0)};
    ASSERT_TRUE(pick_measure_point(m, scene.view(), release, first_only));
    EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(500, 500, 7)) << "the first near vertex, not the nearest";

    const PickCandidate facet_0_last[] = {candidate(pick_facet, 0, 1), candidate(pick_facet, 0, 0)};
    ASSERT_TRUE(pick_measure_point(m, scene.view(), release, facet_0_last));
    EXPECT_EQ(xyz(m.picks[1]), glm::dvec3(500, 500, 7));
    m.measure_step = 1;
    const PickCandidate facet_1_last[] = {candidate(pick_facet, 0, 0), candidate(pick_facet, 0, 1)};
    ASSERT_TRUE(pick_measure_point(m, scene.view(), release, facet_1_last));
    EXPECT_EQ(xyz(m.picks[1]), glm::dvec3(502, 503, 1));
    EXPECT_EQ(m.measure_step, 2);
}

TEST(PickMeasurePoint, IgnoresFacetIdsTheStoreDoesNotHold)
{
    Scene scene = scene_of({corner_facet()});
    const PickCandidate candidates[] = {candidate(pick_facet, 0, 1), candidate(pick_facet, 0, -1),
                                        candidate(pick_facet, 1, 0)};
    MeasureState m;
    m.measure_mode = 1;
    EXPECT_FALSE(pick_measure_point(m, scene.view(), {500, 500}, candidates));
    EXPECT_EQ(m.measure_step, 0);
}

// A model whose box is [100, 200] x [100, 300] x [0, 50], and one far away.
std::vector<float> box_model() { return facet({100, 100, 0}, {200, 300, 0}, {150, 200, 50}); }
std::vector<float> far_model() { return facet({700, 700, 0}, {800, 700, 0}, {800, 800, 0}); }

TEST(PickMeasurePoint, BoxCornerNeedsTwoBoxCandidates)
{
    Scene scene = scene_of({box_model(), far_model()});
    const glm::vec2 release(203, 297); // near corner (200, 300) of model 0's box, at z 0 and 50
    const PickCandidate one[] = {candidate(pick_box_edge, 0, 3), candidate(pick_facet, 1, 0)};
    MeasureState m;
    m.measure_mode = 1;
    EXPECT_FALSE(pick_measure_point(m, scene.view(), release, one));

    const PickCandidate two[] = {candidate(pick_box_edge, 0, 3), candidate(pick_box_edge, 0, 11)};
    ASSERT_TRUE(pick_measure_point(m, scene.view(), release, two));
    // Corners 3 (z min) and 7 (z max) both lie there; the last in corner order wins.
    EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(200, 300, 50));
    EXPECT_EQ(m.pick_kind[0], pick_box_edge);
}

TEST(PickMeasurePoint, BoxCornersComeFromTheBoxesOfModelCandidatesOnly)
{
    // Model 0's box has a corner at the release point; the box candidates name model 1. A reference
    // line candidate carries the axis 0, not a model: its "model 0" box must not be used.
    Scene scene = scene_of({box_model(), far_model()});
    const glm::vec2 release(100, 100);
    const PickCandidate candidates[] = {candidate(pick_box_edge, 1, 0), candidate(pick_box_edge, 1, 4),
                                        candidate(pick_reference_line, 0, 0)};
    MeasureState m;
    m.measure_mode = 1;
    EXPECT_FALSE(pick_measure_point(m, scene.view(), release, candidates));

    // In bounding mode 1 the box of all models decides, whatever the candidates name.
    scene.bounding_mode = 1;
    ASSERT_TRUE(pick_measure_point(m, scene.view(), release, candidates));
    EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(100, 100, 50));
}

// A vertical facet cut by the XY plane at z = 10 along a segment from (300, 400) to (500, 400).
std::vector<float> standing_facet() { return facet({300, 400, 0}, {500, 400, 0}, {400, 400, 40}); }

TEST(PickMeasurePoint, SectionSegmentSnapsToItsEndsOrTakesThePointUnderTheRelease)
{
    Scene scene = scene_of({standing_facet()});
    scene.section_plane = 1;
    scene.section_position = 10.0f;
    glm::vec3 a;
    glm::vec3 b;
    ASSERT_TRUE(scene.store->section_facet_z(0, 0, 10.0f, a, b));
    const PickCandidate candidates[] = {candidate(pick_section_segment, 0, 0)};
    struct Case {
        const char* name;
        glm::vec2 release;
        glm::dvec3 expected;
        int32_t kind;
    } const cases[] = {
        {"near the start", {a.x + 6, a.y + 6}, glm::dvec3(a), pick_section_segment},
        {"near the end", {b.x - 4, b.y}, glm::dvec3(b), pick_section_segment},
        {"in the middle", {420, 402}, glm::dvec3(420, 400, 10), pick_section_point},
        {"beyond the end, not limited", {b.x - 20, b.y}, glm::dvec3(b.x - 20, 400, 10), pick_section_point},
    };
    for (const Case& c : cases) {
        MeasureState m;
        m.measure_mode = 1;
        ASSERT_TRUE(pick_measure_point(m, scene.view(), c.release, candidates)) << c.name;
        EXPECT_NEAR(glm::length(xyz(m.picks[0]) - c.expected), 0.0, 1e-4) << c.name;
        EXPECT_EQ(m.pick_kind[0], c.kind) << c.name;
    }
}

TEST(PickMeasurePoint, SectionSegmentWinsOverANearerVertex)
{
    Scene scene = scene_of({standing_facet(), corner_facet()});
    scene.section_plane = 1;
    scene.section_position = 10.0f;
    const PickCandidate candidates[] = {candidate(pick_facet, 1, 0), candidate(pick_section_segment, 0, 0)};
    MeasureState m;
    m.measure_mode = 1;
    // (500, 500) is a vertex of facet 1 exactly; the segment's end (500, 400, 10) is 100 away.
    ASSERT_TRUE(pick_measure_point(m, scene.view(), {500, 500}, candidates));
    EXPECT_EQ(m.pick_kind[0], pick_section_point);
    EXPECT_NEAR(m.picks[0].x, 500.0, 1e-4);
    EXPECT_NEAR(m.picks[0].y, 400.0, 1e-4);
}

TEST(PickMeasurePoint, DegenerateSectionCandidatesAreSkipped)
{
    // In the YZ plane at x = 700: facet 0 does not reach it, so its cut fails; facet 1 is cut along
    // a segment that runs along the view direction, both ends on window pixel (700, 650).
    Scene scene = scene_of({join({facet({300, 400, 20}, {500, 400, 20}, {400, 450, 30}),
                                   facet({690, 650, 0}, {710, 650, 0}, {700, 650, 30})})});
    scene.section_plane = 2;
    scene.section_position = 700.0f;
    glm::vec3 a;
    glm::vec3 b;
    ASSERT_FALSE(scene.store->section_facet_x(0, 0, 700.0f, a, b));
    ASSERT_TRUE(scene.store->section_facet_x(0, 1, 700.0f, a, b));
    ASSERT_NE(a, b);

    const PickCandidate segments[] = {candidate(pick_section_segment, 0, 0), candidate(pick_section_segment, 0, 1)};
    MeasureState m;
    m.measure_mode = 1;
    EXPECT_FALSE(pick_measure_point(m, scene.view(), {710, 650}, segments));
    EXPECT_FALSE(pick_measure_point(m, scene.view(), {302, 401}, segments));
    // A failed cut has no ends: nothing snaps to the origin.
    EXPECT_FALSE(pick_measure_point(m, scene.view(), {3, 2}, segments));
    EXPECT_EQ(m.measure_step, 0);

    // A facet vertex among the candidates is then picked instead.
    const PickCandidate with_vertex[] = {candidate(pick_section_segment, 0, 0), candidate(pick_facet, 0, 0)};
    ASSERT_TRUE(pick_measure_point(m, scene.view(), {302, 401}, with_vertex));
    EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(300, 400, 20));
    EXPECT_EQ(m.pick_kind[0], pick_facet);
}

// A facet with a 100-pixel edge V0-V1 along y = 500 and its third vertex below it.
std::vector<float> edge_facet() { return facet({450, 500, 0}, {550, 500, 0}, {500, 600, 0}); }

TEST(PickMeasureLine, FacetEdgeToleranceGrowsWithTheEdgesLength)
{
    Scene scene = scene_of({edge_facet()});
    const PickCandidate candidates[] = {candidate(pick_facet, 0, 0)};
    struct Case {
        const char* name;
        glm::vec2 release;
        bool picked;
    } const cases[] = {
        {"7 px off the middle (0.98 px detour)", {500, 507}, true},
        {"8 px off the middle (1.27 px detour)", {500, 508}, false},
        {"3 px off near an end (0.88 px detour)", {455, 497}, true},
        {"5 px off near an end (2.2 px detour)", {455, 495}, false},
        {"on the edge's line beyond its end", {440, 500}, false},
    };
    for (const Case& c : cases) {
        MeasureState m;
        m.measure_mode = 8;
        EXPECT_EQ(pick_measure_line(m, scene.view(), c.release, candidates), c.picked) << c.name;
        if (c.picked) {
            EXPECT_EQ(m.measure_step, 2);
            EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(450, 500, 0));
            EXPECT_EQ(xyz(m.picks[1]), glm::dvec3(550, 500, 0));
            EXPECT_EQ(m.pick_kind[0], pick_facet);
            EXPECT_EQ(m.pick_kind[1], pick_facet);
        } else {
            EXPECT_EQ(m.measure_step, 0) << c.name;
        }
    }
}

TEST(PickMeasureLine, FacetEdgesAreTriedInOrderAndKeepTheirDirection)
{
    Scene scene = scene_of({edge_facet()});
    const PickCandidate candidates[] = {candidate(pick_facet, 0, 0)};
    MeasureState m;
    m.measure_mode = 3;
    ASSERT_TRUE(pick_measure_line(m, scene.view(), {525, 550}, candidates)); // on V1-V2
    EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(550, 500, 0));
    EXPECT_EQ(xyz(m.picks[1]), glm::dvec3(500, 600, 0));
    ASSERT_TRUE(pick_measure_line(m, scene.view(), {475, 550}, candidates)); // on V2-V0
    EXPECT_EQ(xyz(m.picks[2]), glm::dvec3(500, 600, 0));
    EXPECT_EQ(xyz(m.picks[3]), glm::dvec3(450, 500, 0));
    EXPECT_EQ(m.measure_step, 4);
    // The lines share (500, 600): the first line was turned to start there too.
    EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(500, 600, 0));
    EXPECT_EQ(xyz(m.picks[1]), glm::dvec3(550, 500, 0));
}

TEST(PickMeasureLine, BoxEdgesJoinTheCornersTheirIdNames)
{
    Scene scene = scene_of({box_model()});
    const glm::vec3 min(100, 100, 0);
    const glm::vec3 max(200, 300, 50);
    for (int32_t e = 0; e < kBoxEdgeCount; ++e) {
        MeasureState m;
        m.measure_mode = 8;
        const PickCandidate candidates[] = {candidate(pick_box_edge, 0, e)};
        ASSERT_TRUE(pick_measure_line(m, scene.view(), {0, 0}, candidates)) << e;
        EXPECT_EQ(m.pick_kind[0], pick_box_edge);
        // Oracle: edge e runs along axis e / 4 from the minimum to the maximum; of the two other
        // axes, in x, y, z order, the first is at its maximum when bit 1 of e is set, the second
        // when bit 0 is.
        const int axis = e / 4;
        const int others[3][2] = {{1, 2}, {0, 2}, {0, 1}};
        glm::vec3 start = min;
        glm::vec3 end = min;
        end[axis] = max[axis];
        for (int k = 0; k < 2; ++k) {
            const int other = others[axis][k];
            const bool at_max = (e >> (1 - k)) & 1;
            start[other] = end[other] = at_max ? max[other] : min[other];
        }
        EXPECT_EQ(xyz(m.picks[0]), glm::dvec3(start)) << e;
        EXPECT_EQ(xyz(m.picks[1]), glm::dvec3(end)) << e;
    }
    // Ids outside the table give no line.
    for (int32_t bad : {12, 255, -1, 0x01020304}) {
        MeasureState m;
        m.measure_mode = 8;
        const PickCandidate candidates[] = {candidate(pick_box_edge, 0, bad)};
        EXPECT_FALSE(pick_measure_line(m, scene.view(), {0, 0}, candidates)) << bad;
        EXPECT_EQ(m.measure_step, 0);
    }
}

TEST(PickMeasureLine, SectionSegmentsAndReferenceLines)
{
    Scene scene = scene_of({standing_facet(), box_model()});
    scene.section_plane = 1;
    scene.section_position = 10.0f;
    const Box3& u = scene.store->union_box;
    const float e = 0.05f * u.max_size;

    MeasureState m;
    m.measure_mode = 8;
    const PickCandidate segment_first[] = {candidate(pick_reference_line, 0, 0),
                                           candidate(pick_section_segment, 0, 0)};
    ASSERT_TRUE(pick_measure_line(m, scene.view(), {0, 0}, segment_first));
    EXPECT_EQ(m.pick_kind[0], pick_section_segment);
    EXPECT_NEAR(m.picks[0].z, 10.0, 1e-5);
    EXPECT_NEAR(m.picks[1].z, 10.0, 1e-5);

    // Without a segment: the reference line along Y at x = 0 in the plane z = 10.
    const PickCandidate reference[] = {candidate(pick_reference_line, 1, 0)};
    ASSERT_TRUE(pick_measure_line(m, scene.view(), {0, 0}, reference));
    EXPECT_EQ(m.pick_kind[2], pick_reference_line);
    EXPECT_EQ(xyz(m.picks[2]), glm::dvec3(0, u.min.y - e, 10));
    EXPECT_EQ(xyz(m.picks[3]), glm::dvec3(0, u.max.y + e, 10));

    // An axis that does not lie in the plane names no reference line.
    MeasureState n;
    n.measure_mode = 8;
    const PickCandidate off_plane[] = {candidate(pick_reference_line, 2, 0)};
    EXPECT_FALSE(pick_measure_line(n, scene.view(), {0, 0}, off_plane));
}

TEST(ReferenceLine, RunsAlongItsAxisInTheSectionPlane)
{
    const glm::vec3 mn(-10, 5, -10);
    const glm::vec3 mx(10, 20, 10);
    const float e = 1.0f; // 5 % of the largest size, 20
    struct Case {
        int32_t plane;
        int32_t axis;
        bool exists;
        glm::vec3 start;
        glm::vec3 end;
    } const cases[] = {
        {1, 0, true, {-11, 0, 3}, {11, 0, 3}},  {1, 1, true, {0, 4, 3}, {0, 21, 3}},
        {2, 1, true, {3, 4, 0}, {3, 21, 0}},    {2, 2, true, {3, 0, -11}, {3, 0, 11}},
        {3, 0, true, {-11, 3, 0}, {11, 3, 0}},  {3, 2, true, {0, 3, -11}, {0, 3, 11}},
        {1, 2, false, {}, {}},                  {2, 0, false, {}, {}},
        {3, 1, false, {}, {}},                  {0, 0, false, {}, {}},
    };
    for (const Case& c : cases) {
        glm::vec3 start;
        glm::vec3 end;
        ASSERT_EQ(reference_line(c.plane, c.axis, 3.0f, mn, mx, 20.0f * e, start, end), c.exists)
            << c.plane << "/" << c.axis;
        if (c.exists) {
            EXPECT_EQ(start, c.start) << c.plane << "/" << c.axis;
            EXPECT_EQ(end, c.end) << c.plane << "/" << c.axis;
        }
    }
}

TEST(PickMeasurePlane, DistanceModeTakesTheFacetsGeometricUnitNormal)
{
    const glm::vec3 v0(0, 0, 0), v1(4, 0, 0), v2(0, 3, 0);
    struct Case {
        const char* name;
        glm::vec3 stored;
    } const cases[] = {{"unit", {0, 0, 1}}, {"scaled", {0, 0, 5}}, {"zero", {0, 0, 0}}, {"wrong", {1, 0, 0}}};
    for (const Case& c : cases) {
        Scene scene = scene_of({facet(v0, v1, v2, c.stored)});
        MeasureState m;
        m.measure_mode = 4;
        m.measure_step = 1;
        const PickCandidate candidates[] = {candidate(pick_box_edge, 0, 1), candidate(pick_facet, 0, 0)};
        ASSERT_TRUE(pick_measure_plane(m, scene.view(), candidates)) << c.name;
        EXPECT_EQ(m.measure_step, 2);
        EXPECT_EQ(xyz(m.picks[1]), glm::dvec3(v0));
        EXPECT_EQ(xyz(m.picks[2]), glm::dvec3(v1));
        EXPECT_EQ(xyz(m.picks[3]), glm::dvec3(v2));
        EXPECT_EQ(xyz(m.picks[4]), glm::dvec3(0, 0, 1)) << c.name;
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(m.pick_kind[i], pick_facet);
    }
}

TEST(PickMeasurePlane, DegenerateFacetIsNoPlane)
{
    // Facet 0 has its three vertices on a line; facet 1 is a proper triangle.
    Scene scene = scene_of({join({facet({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 1}), facet({0, 0, 0}, {0, 2, 0}, {0, 0, 2})})});
    struct Case {
        int32_t mode;
        int32_t step;
        int32_t normal_entry;
    } const cases[] = {{4, 1, 4}, {9, 0, 3}, {9, 1, 7}};
    for (const Case& c : cases) {
        MeasureState m;
        m.measure_mode = c.mode;
        m.measure_step = c.step;
        const PickCandidate degenerate_only[] = {candidate(pick_facet, 0, 0)};
        EXPECT_FALSE(pick_measure_plane(m, scene.view(), degenerate_only)) << c.mode << "/" << c.step;
        EXPECT_EQ(m.measure_step, c.step);
        const PickCandidate both[] = {candidate(pick_facet, 0, 0), candidate(pick_facet, 0, 1)};
        ASSERT_TRUE(pick_measure_plane(m, scene.view(), both)) << c.mode << "/" << c.step;
        EXPECT_EQ(m.measure_step, c.step + 1);
        EXPECT_EQ(xyz(m.picks[c.normal_entry]), glm::dvec3(1, 0, 0)) << c.mode << "/" << c.step;
    }
}

TEST(PickMeasurePlane, AngleOfPlanesFillsTwoBlocksWithTheGeometricNormals)
{
    Scene scene = scene_of({join({facet({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}), facet({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, 0, 0})})});
    MeasureState m;
    m.measure_mode = 9;
    const PickCandidate first[] = {candidate(pick_facet, 0, 0)};
    const PickCandidate second[] = {candidate(pick_facet, 0, 1)};
    ASSERT_TRUE(pick_measure_plane(m, scene.view(), first));
    ASSERT_TRUE(pick_measure_plane(m, scene.view(), second));
    EXPECT_EQ(m.measure_step, 2);
    EXPECT_EQ(xyz(m.picks[1]), glm::dvec3(1, 0, 0));
    EXPECT_EQ(xyz(m.picks[3]), glm::dvec3(0, 0, 1)) << "not the stored (0, 0, 2)";
    EXPECT_EQ(xyz(m.picks[6]), glm::dvec3(0, 0, 1));
    EXPECT_EQ(xyz(m.picks[7]), glm::dvec3(1, 0, 0)) << "not the stored (3, 0, 0)";

    // Other modes pick no plane, and a third plane would not fit.
    EXPECT_FALSE(pick_measure_plane(m, scene.view(), first));
    m.measure_mode = 2;
    m.measure_step = 0;
    EXPECT_FALSE(pick_measure_plane(m, scene.view(), first));
}

} // namespace
