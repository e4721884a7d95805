/*
 * Tests the section cut of facets by a plane at right angles to one axis. The single-facet checks
 * cover cut_facet and section_tolerance; section_pick_quad_of is checked on lists of segments; and
 * ModelSet::compute_section and the per-facet queries section_facet_x/y/z are checked on placed
 * models. Each cut case is written in plane coordinates (u, v, c), and to_xyz maps it onto all
 * three plane types, so one table covers the XY, YZ and ZX planes. compute_section fills
 * section_segments (six floats per segment), section_segment_count and section_segment_total. The
 * tests check that the per-facet queries agree with these, that stale picks give zeros, and which
 * fields are left alone.
 */
#include "model/model_set.h"
#include "model/section_cut.h"

#include "tests/model/model_placement.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

using model_placement::place_model;
using model_placement::set_union_size;

// A point given as (u, v, c): the two in-plane coordinates and the cut coordinate.
struct PlanePoint {
    float u, v, c;
};

// The xyz point of (u, v, c) for a plane type: 1 (XY) cuts z, 2 (YZ) cuts x, 3 (ZX) cuts y.
glm::vec3 to_xyz(PlanePoint p, int plane_type)
{
    // (u, v) goes to the plane's two axes in order and c to the cut axis; for type 2, (u, v, c)
    // becomes x = c, y = u, z = v.
    switch (plane_type) {
    case 1:
        return {p.u, p.v, p.c};
    case 2:
        return {p.c, p.u, p.v};
    default:
        // Any type other than 1 and 2 lands here and cuts y.
        return {p.u, p.c, p.v};
    }
}

std::vector<float> facet_in_plane(const PlanePoint (&vertex)[3], int plane_type)
{
    std::vector<float> facet;
    stl_fixtures::add_facet(facet, {0, 0, 1}, to_xyz(vertex[0], plane_type), to_xyz(vertex[1], plane_type),
                            to_xyz(vertex[2], plane_type));
    return facet;
}

struct Segment {
    PlanePoint start, end;
};

struct CutCase {
    const char* name;
    PlanePoint vertex[3];
    // position is the cut coordinate of the plane; union_size sets the tolerance through
    // section_tolerance.
    float position;
    float union_size;
    // Empty when the facet must yield no segment; otherwise the expected start and end, in that
    // order.
    std::optional<Segment> segment;
};

// An in-plane coordinate of a cut point: a_i + (a_j - a_i) * r with the float difference, the
// product and the sum in double.
float cut_coordinate(float from, float to, float r)
{
    // to - from is a float subtraction before the widening, so the expected points can be compared
    // bit for bit with EXPECT_EQ.
    return static_cast<float>(static_cast<double>(from) + static_cast<double>(to - from) * static_cast<double>(r));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// With a union size of 100 along the cut axis the tolerance is 0.001 (as a float).
const float kTolerance100 = static_cast<float>(100.0f * 1e-5);

// In the double-formula case the cut coordinates are 0, 3 and 5 at position 1. Edge 0-1 is crossed
// at r = (1 - 0) / (3 - 0) = 1/3, and edge 2-0, from 5 to 0, at r = (1 - 5) / (0 - 5) = 0.8. A
// union size of 100 gives a tolerance of 0.001, so offsets of 0.0005 put a whole facet on the
// plane, which yields nothing. A union size of 0 gives a tolerance of 0.
const CutCase kCutCases[] = {
    {"beyond, above", {{0, 0, 2}, {1, 0, 3}, {0, 1, 4}}, 1, 2, std::nullopt},
    {"beyond, below", {{0, 0, -2}, {1, 0, -3}, {0, 1, 0.5f}}, 1, 2, std::nullopt},
    {"all three within the tolerance", {{0, 0, 1}, {1, 0, 1.0005f}, {0, 1, 0.9995f}}, 1, 100, std::nullopt},
    {"edge 0-1 within the tolerance keeps its own coordinates",
     {{0, 0, 1.0005f}, {2, 0, 1.0002f}, {0, 2, 3}}, 1, 100, Segment{{0, 0, 1.0005f}, {2, 0, 1.0002f}}},
    {"edge 1-2", {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}}, 1, 2, Segment{{1, 0, 1}, {0, 1, 1}}},
    {"edge 2-0 runs from vertex 2 to vertex 0", {{0, 0, 1}, {1, 0, 0}, {0, 1, 1}}, 1, 2, Segment{{0, 1, 1}, {0, 0, 1}}},
    {"touching vertex, others above", {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}, 1, 2, std::nullopt},
    {"touching vertex, others below", {{0, 0, 1}, {1, 0, 0}, {0, 1, -1}}, 1, 2, std::nullopt},
    {"vertex 0 and the cut of edge 1-2", {{0, 0, 1}, {2, 0, 0}, {0, 2, 2}}, 1, 2, Segment{{0, 0, 1}, {1, 1, 1}}},
    {"vertex 1 and the cut of edge 2-0", {{2, 0, 0}, {0, 0, 1}, {0, 2, 2}}, 1, 2, Segment{{0, 0, 1}, {1, 1, 1}}},
    {"cut of edge 0-1 and vertex 2", {{0, 0, 0}, {2, 0, 2}, {0, 2, 1}}, 1, 2, Segment{{1, 0, 1}, {0, 2, 1}}},
    {"edges 0-1 and 1-2 cross", {{0, 0, 0}, {2, 0, 2}, {0, 2, 0}}, 1, 2, Segment{{1, 0, 1}, {1, 1, 1}}},
    {"edges 0-1 and 2-0 cross", {{0, 0, 0}, {2, 0, 2}, {0, 2, 2}}, 1, 2, Segment{{1, 0, 1}, {0, 1, 1}}},
    {"edges 1-2 and 2-0 cross", {{0, 0, 0}, {2, 0, 0}, {0, 2, 2}}, 1, 2, Segment{{1, 1, 1}, {0, 1, 1}}},
    {"cut points by the double-precision formula", {{0.1f, 0.7f, 0}, {0.3f, 0.2f, 3}, {5, 5, 5}}, 1, 5,
     Segment{{cut_coordinate(0.1f, 0.3f, 1.0f / 3.0f), cut_coordinate(0.7f, 0.2f, 1.0f / 3.0f), 1},
             {cut_coordinate(5, 0.1f, 0.8f), cut_coordinate(5, 0.7f, 0.8f), 1}}},
    {"a vertex exactly the tolerance away is on the plane", {{0, 0, kTolerance100}, {1, 0, kTolerance100}, {0, 1, 5}},
     0, 100, Segment{{0, 0, kTolerance100}, {1, 0, kTolerance100}}},
    {"one float step beyond the tolerance is not",
     {{0, 0, std::nextafter(kTolerance100, 1.0f)}, {1, 0, std::nextafter(kTolerance100, 1.0f)}, {0, 1, 5}}, 0, 100,
     std::nullopt},
    {"flat union box, a facet lying in the plane", {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 1, 0, std::nullopt},
    {"flat union box, edge exactly in the plane", {{0, 0, 1}, {1, 0, 1}, {0, 1, 2}}, 1, 0, Segment{{0, 0, 1}, {1, 0, 1}}},
    {"a coordinate that is not a number", {{0, 0, kNaN}, {1, 0, 3}, {0, 1, 4}}, 1, 2, std::nullopt},
};

void expect_point(glm::vec3 actual, PlanePoint expected, int plane_type)
{
    // Each component is compared exactly, after the expected point is mapped to xyz for the plane.
    const glm::vec3 xyz = to_xyz(expected, plane_type);
    EXPECT_EQ(actual.x, xyz.x);
    EXPECT_EQ(actual.y, xyz.y);
    EXPECT_EQ(actual.z, xyz.z);
}

TEST(SectionCut, EveryCaseOnEveryPlane)
{
    for (int plane_type = 1; plane_type <= 3; ++plane_type) {
        for (const CutCase& c : kCutCases) {
            SCOPED_TRACE(testing::Message() << "plane " << plane_type << ": " << c.name);
            const std::vector<float> facet = facet_in_plane(c.vertex, plane_type);
            // Both points start at -7, but they are compared only after a cut, so a case without a
            // segment sets no rule on them.
            glm::vec3 start(-7.0f);
            glm::vec3 end(-7.0f);
            // cut_axis_of_plane gives the axis the plane type cuts. section_tolerance(union_size)
            // gives the distance within which a vertex counts as on the plane.
            const bool cut = cut_facet(std::span<const float, 18>(facet.data(), 18), cut_axis_of_plane(plane_type),
                                       c.position, section_tolerance(c.union_size), start, end);
            ASSERT_EQ(cut, c.segment.has_value());
            if (c.segment) {
                expect_point(start, c.segment->start, plane_type);
                expect_point(end, c.segment->end, plane_type);
            }
        }
    }
}

TEST(SectionCut, NearestVertexJustOutsideTheToleranceButNotBeyondTheRoundedBound)
{
    // t is not a whole number of float steps at 1, so 1 + t rounds up to a float farther than t
    // from the plane: no case applies and the facet yields nothing.
    const float position = 1.0f;
    // section_tolerance(0.02) is 2e-7, while the float step at 1 is about 1.19e-7. So 1 + 2e-7
    // rounds to two steps, about 1 + 2.38e-7.
    const float tolerance = section_tolerance(0.02f);
    const float c = position + tolerance;
    // c is farther than t from the plane, yet it equals the rounded sum position + tolerance, so a
    // test of c against that sum alone would count it as within the bound.
    ASSERT_GT(c - position, tolerance);
    ASSERT_FALSE(c > position + tolerance);
    for (int plane_type = 1; plane_type <= 3; ++plane_type) {
        const std::vector<float> facet = facet_in_plane({{0, 0, c}, {1, 0, c}, {0, 1, c}}, plane_type);
        glm::vec3 start;
        glm::vec3 end;
        // All three vertices lie at c: none is on the plane and none is on the far side, so no
        // plane type gives a segment.
        EXPECT_FALSE(cut_facet(std::span<const float, 18>(facet.data(), 18), cut_axis_of_plane(plane_type), position,
                               tolerance, start, end));
    }
}

TEST(SectionCut, ToleranceIsFormedInDoubleAndRoundedToFloat)
{
    // 100 * 1e-5 in double rounds to the float 0.001. For 3 the result must be the double product
    // 3e-5 rounded once to float.
    EXPECT_EQ(section_tolerance(100.0f), 0.001f);
    EXPECT_EQ(section_tolerance(0.0f), 0.0f);
    EXPECT_EQ(section_tolerance(3.0f), static_cast<float>(3.0 * 1e-5));
}

struct QuadCase {
    int plane_type;
    std::vector<float> segments;
    float quad[18];
};

TEST(SectionPickQuad, RectangleOfTheOutlineAtItsSmallestCutCoordinate)
{
    // On plane 1 the segment (1,2,7)-(3,5,7) spans x 1 to 3 and y 2 to 5, giving the triangles
    // (1,2)-(3,2)-(3,5) and (1,2)-(3,5)-(1,5) at z 7. On plane 2 the rectangle lies in y and z,
    // with x kept at 1. An empty list must give 18 zeros.
    const QuadCase cases[] = {
        {1, {1, 2, 7, 3, 5, 7}, {1, 2, 7, 3, 2, 7, 3, 5, 7, 1, 2, 7, 3, 5, 7, 1, 5, 7}},
        {2, {1, 2, 7, 1, 5, 8}, {1, 2, 7, 1, 5, 7, 1, 5, 8, 1, 2, 7, 1, 5, 8, 1, 2, 8}},
        {3, {1, 2, 7, 3, 2, 8}, {1, 2, 7, 3, 2, 7, 3, 2, 8, 1, 2, 7, 3, 2, 8, 1, 2, 8}},
        // two segments: the extent of both, the cut coordinate at its smallest
        {1, {4, 1, 1.0002f, 2, 6, 1.0005f, 3, -1, 1.0001f, 5, 2, 1.0f}, {2, -1, 1.0f, 5, -1, 1.0f, 5, 6, 1.0f,
                                                                           2, -1, 1.0f, 5, 6, 1.0f, 2, 6, 1.0f}},
        {1, {}, {}},
    };
    for (const QuadCase& c : cases) {
        float quad[18];
        // quad starts uninitialised, so section_pick_quad_of must write all 18 floats, even for an
        // empty list.
        section_pick_quad_of(c.segments, c.plane_type, quad);
        for (int k = 0; k < 18; ++k) {
            EXPECT_EQ(quad[k], c.quad[k]) << "plane " << c.plane_type << " float " << k;
        }
    }
}

class SectionOfModels : public testing::Test {
protected:
    ModelSet store;
};

TEST_F(SectionOfModels, NoModelLoadedWritesNothing)
{
    // The total is preset to 17 to show that with no model, compute_section returns true and
    // writes nothing.
    store.section_segment_total = 17;
    EXPECT_TRUE(store.compute_section(1, 0.0f));
    EXPECT_EQ(store.section_segment_total, 17);
}

TEST_F(SectionOfModels, UnknownPlaneTypeClearsTheTotalAndKeepsTheOutline)
{
    place_model(store, stl_fixtures::sphere_facets(12, 7));
    // A valid cut comes first, so its outline can be compared after the refused plane types.
    ASSERT_TRUE(store.compute_section(1, 0.1f));
    const std::vector<float> segments = store.section_segments[0];
    const int32_t count = store.section_segment_count[0];
    ASSERT_GT(count, 0);
    // Types 0, 4 and -1 return false and set the total to 0, but keep model 0's count and
    // segments.
    for (int32_t plane_type : {0, 4, -1}) {
        EXPECT_FALSE(store.compute_section(plane_type, 0.1f));
        EXPECT_EQ(store.section_segment_total, 0);
        EXPECT_EQ(store.section_segment_count[0], count);
        EXPECT_EQ(store.section_segments[0], segments);
    }
}

TEST_F(SectionOfModels, ModelsWithoutSegmentsGetAnEmptyOutlineAndAZeroQuad)
{
    place_model(store, stl_fixtures::sphere_facets(12, 7));
    // An empty model, then model 2 with its facet at z 50 to 51, far from the plane at 0.25; both
    // must end with no segments.
    place_model(store, {});
    std::vector<float> far_away;
    stl_fixtures::add_facet(far_away, {0, 0, 1}, {0, 0, 50}, {1, 0, 50}, {0, 1, 51});
    place_model(store, far_away);
    // Model 1's quad is first filled with 9, to show that compute_section rewrites it to zeros.
    for (float& value : store.section_pick_quad[1]) {
        value = 9.0f;
    }
    ASSERT_TRUE(store.compute_section(1, 0.25f));
    EXPECT_GT(store.section_segment_count[0], 0);
    EXPECT_EQ(store.section_segment_total, store.section_segment_count[0]);
    for (int32_t model : {1, 2}) {
        EXPECT_EQ(store.section_segment_count[model], 0);
        EXPECT_TRUE(store.section_segments[model].empty());
        for (float value : store.section_pick_quad[model]) {
            EXPECT_EQ(value, 0.0f);
        }
    }
}

TEST_F(SectionOfModels, AnEdgeInThePlaneSharedByTwoFacetsIsCutTwice)
{
    std::vector<float> facets;
    // Both facets hold the edge (0,0,1)-(1,0,1) in the plane z = 1, one with its third vertex
    // above and one with it below. Each yields that edge in its own vertex order, and the two are
    // not merged.
    stl_fixtures::add_facet(facets, {0, -1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 3});
    stl_fixtures::add_facet(facets, {0, 1, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, -1});
    place_model(store, facets);
    ASSERT_TRUE(store.compute_section(1, 1.0f));
    EXPECT_EQ(store.section_segment_total, 2);
    EXPECT_EQ(store.section_segments[0], (std::vector<float>{0, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1}));
}

TEST_F(SectionOfModels, OneFacetQueryMatchesTheOutlineOnEveryPlane)
{
    place_model(store, stl_fixtures::sphere_facets(24, 13, 2.0f));
    place_model(store, stl_fixtures::sphere_facets(10, 6, 1.5f));
    for (int plane_type = 1; plane_type <= 3; ++plane_type) {
        // planes between vertex rings and through vertices, so every kind of cut occurs
        const int axis = cut_axis_of_plane(plane_type);
        // A coordinate along the cut axis taken from facet 40's floats, so one of the positions
        // passes exactly through a vertex.
        const float through_vertex = store.vertices[kFloatsPerFacet * 40 + 6 + axis];
        for (float position : {0.0f, 0.3f, -1.1f, 1.95f, through_vertex}) {
            SCOPED_TRACE(testing::Message() << "plane " << plane_type << " at " << position);
            ASSERT_TRUE(store.compute_section(plane_type, position));
            int32_t total = 0;
            for (int32_t model = 0; model < store.model_count; ++model) {
                std::vector<float> from_facets;
                for (int32_t facet = 0; facet < store.model_facet_count[model]; ++facet) {
                    glm::vec3 start;
                    glm::vec3 end;
                    const bool cut = plane_type == 1   ? store.section_facet_z(model, facet, position, start, end)
                                     : plane_type == 2 ? store.section_facet_x(model, facet, position, start, end)
                                                       : store.section_facet_y(model, facet, position, start, end);
                    if (cut) {
                        from_facets.insert(from_facets.end(), {start.x, start.y, start.z, end.x, end.y, end.z});
                    } else {
                        // A facet with no cut must leave both points at zero.
                        EXPECT_EQ(start, glm::vec3(0.0f));
                        EXPECT_EQ(end, glm::vec3(0.0f));
                    }
                }
                // The per-facet results, joined in facet order, must equal the model's outline
                // exactly.
                EXPECT_EQ(from_facets, store.section_segments[model]);
                EXPECT_EQ(store.section_segment_count[model] * 6, static_cast<int32_t>(from_facets.size()));
                total += store.section_segment_count[model];
            }
            // A total above zero makes sure every position actually cuts the models.
            EXPECT_GT(total, 0);
            EXPECT_EQ(store.section_segment_total, total);
        }
    }
}

TEST_F(SectionOfModels, OneFacetQueryLooksAtThatFacetOnly)
{
    // a facet beside the plane yielding nothing, then one that the plane crosses
    const float c = 1.0f + section_tolerance(0.02f);
    std::vector<float> facets;
    stl_fixtures::add_facet(facets, {0, 0, 1}, {0, 0, c}, {1, 0, c}, {0, 1, c});
    stl_fixtures::add_facet(facets, {0, 0, 1}, {0, 0, 0}, {2, 0, 2}, {0, 2, 2});
    place_model(store, facets);
    // The union size of 0.02 gives a tolerance of 2e-7, so facet 0, lying at 1 + t rounded, is
    // just off the plane, as in the single-facet test above.
    set_union_size(store, 0.02f);
    glm::vec3 start(5.0f);
    glm::vec3 end(5.0f);
    // Facet 0 yields nothing, and both points, preset to 5, become zero.
    EXPECT_FALSE(store.section_facet_z(0, 0, 1.0f, start, end));
    EXPECT_EQ(start, glm::vec3(0.0f));
    EXPECT_EQ(end, glm::vec3(0.0f));
    // Facet 1 has cut coordinates 0, 2 and 2: edge 0-1 crosses at (1, 0, 1) and edge 2-0 at (0, 1,
    // 1).
    EXPECT_TRUE(store.section_facet_z(0, 1, 1.0f, start, end));
    EXPECT_EQ(start, glm::vec3(1, 0, 1));
    EXPECT_EQ(end, glm::vec3(0, 1, 1));
}

TEST_F(SectionOfModels, ToleranceIsTakenAlongTheCutAxis)
{
    // A box thin along x: the tolerance is 2e-7 across a YZ plane and 1e-3 across the others, so
    // a vertex 1e-4 off the plane lies on an XY or ZX plane and off a YZ plane.
    const float off = 1.0f + 1e-4f;
    for (int plane_type = 1; plane_type <= 3; ++plane_type) {
        SCOPED_TRACE(testing::Message() << "plane " << plane_type);
        store.clear();
        place_model(store, facet_in_plane({{0, 0, off}, {2, 0, 6}, {0, 2, -4}}, plane_type));
        // Only x is thin, so the tolerance comes from the union size along the cut axis, not from
        // the largest side.
        store.union_box.size = glm::vec3(0.02f, 100.0f, 100.0f);
        ASSERT_TRUE(store.compute_section(plane_type, 1.0f));
        ASSERT_EQ(store.section_segment_count[0], 1);
        const std::vector<float>& segment = store.section_segments[0];
        const glm::vec3 start(segment[0], segment[1], segment[2]);
        // Vertex 0 counts as on the plane, and starts the segment, only when the cut axis is z or
        // y.
        const bool vertex_on_plane = plane_type != 2;
        // on the plane: the vertex and the cut of the opposite edge; off it: two crossings
        EXPECT_EQ(start == to_xyz({0, 0, off}, plane_type), vertex_on_plane);

        glm::vec3 facet_start;
        glm::vec3 facet_end;
        const bool cut = plane_type == 1   ? store.section_facet_z(0, 0, 1.0f, facet_start, facet_end)
                         : plane_type == 2 ? store.section_facet_x(0, 0, 1.0f, facet_start, facet_end)
                                           : store.section_facet_y(0, 0, 1.0f, facet_start, facet_end);
        ASSERT_TRUE(cut);
        // The per-facet query must give the same start as the outline.
        EXPECT_EQ(facet_start, start);
    }
}

TEST_F(SectionOfModels, StalePickYieldsNoSegmentInsteadOfReadingOutsideTheFacets)
{
    std::vector<float> facets;
    stl_fixtures::add_facet(facets, {0, 0, 1}, {0, 0, 0}, {2, 0, 2}, {0, 2, 2});
    place_model(store, facets);
    glm::vec3 start;
    glm::vec3 end;
    // Facet 0 of model 0 is the only facet stored.
    EXPECT_TRUE(store.section_facet_z(0, 0, 1.0f, start, end)); // the last facet of the last model
    // Each pick names a model or facet that does not exist: one facet past the end, a model past
    // the count, negative indices and kMaxModels itself. Each query must return false.
    const int32_t stale[][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}, {kMaxModels, 0}};
    for (const auto& pick : stale) {
        // The points are reset to 3 before each pick, so that the zeroing can be seen.
        start = end = glm::vec3(3.0f);
        EXPECT_FALSE(store.section_facet_x(pick[0], pick[1], 1.0f, start, end));
        EXPECT_EQ(start, glm::vec3(0.0f));
        EXPECT_EQ(end, glm::vec3(0.0f));
        EXPECT_FALSE(store.section_facet_y(pick[0], pick[1], 1.0f, start, end));
        EXPECT_FALSE(store.section_facet_z(pick[0], pick[1], 1.0f, start, end));
    }
}

TEST_F(SectionOfModels, AfterClearAndOneLoadOnlyModelZeroIsRewritten)
{
    for (int k = 0; k < 3; ++k) {
        place_model(store, stl_fixtures::sphere_facets(8, 5, 1.0f + k));
    }
    ASSERT_TRUE(store.compute_section(1, 0.5f));
    const std::vector<float> model_1 = store.section_segments[1];
    const int32_t count_2 = store.section_segment_count[2];
    // clear leaves the segments and counts of models 1 and 2 in place. With one model loaded,
    // compute_section rewrites only model 0, and the total counts model 0 alone.
    store.clear();
    place_model(store, stl_fixtures::sphere_facets(16, 9, 0.75f));
    ASSERT_TRUE(store.compute_section(1, 0.5f));
    EXPECT_EQ(store.section_segment_total, store.section_segment_count[0]);
    EXPECT_EQ(store.section_segments[0].size(), 6u * static_cast<size_t>(store.section_segment_count[0]));
    EXPECT_EQ(store.section_segments[1], model_1);
    EXPECT_EQ(store.section_segment_count[2], count_2);
}

} // namespace
