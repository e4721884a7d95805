// The section-line program cs_3 run on the device: every case of the facet cut on all three planes,
// parity with the processor's cut on a generated mesh, and the bounds of a dispatch.
#include "model/section_cut.h"
#include "shaders/uniform_fill.h"
#include "tests/shaders/gpu_programs.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace {

// Slot of cs_3 in the module set, as the module-set test orders it.
constexpr int kSectionSlot = 22;

using Triangle = std::array<glm::vec3, 3>;
using Segment = std::array<glm::vec3, 2>;

// Coordinates are written (u, v, w) with w along the cut axis; `placed` puts them where the plane
// type has them: 1 (XY) cuts z, 2 (YZ) cuts x, 3 (ZX) cuts y.
glm::vec3 placed(int32_t plane, glm::vec3 uvw) {
    // Example: plane 2 turns (u, v, w) = (1, 2, 3) into (3, 1, 2), and plane 3 turns it into (1,
    // 3, 2). Any other code, 1 included, keeps the order, so the invalid plane codes tested below
    // still get a facet that crosses z.
    switch (plane) {
    case 2:
        return glm::vec3(uvw.z, uvw.x, uvw.y);
    case 3:
        return glm::vec3(uvw.x, uvw.z, uvw.y);
    default:
        return uvw;
    }
}

// Six floats for each vertex, position then normal, so 18 for each facet; the normal defaults to
// zero.
void append_facet(std::vector<float>& facets, const Triangle& t, glm::vec3 normal = glm::vec3(0.0f)) {
    for (const glm::vec3& p : t) {
        facets.insert(facets.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z});
    }
}

// The record's six floats in order: the first point is x0y0 followed by the first component of
// z0x1, and the second point is the other component of z0x1 followed by y1z1.
Segment segment_of(const section_line_storage& r) {
    return {glm::vec3(r.x0y0, r.z0x1.x), glm::vec3(r.z0x1.y, r.y1z1)};
}

// All six floats are zero; the tests read this as a facet that yields no segment.
bool is_zero_record(const section_line_storage& r) {
    return r.x0y0 == glm::vec2(0.0f) && r.z0x1 == glm::vec2(0.0f) && r.y1z1 == glm::vec2(0.0f);
}

// Extent of the models along the cut axis `extent`; the other two extents are far larger, so that a
// tolerance taken from the wrong axis would change the cases near the plane.
PushConstants section_push(int32_t plane, float position, float extent, float side = 1.0f) {
    // Example: plane 2 with extent 5 gives size (5, 1e6, 1e6), so the extent lands on x, the axis
    // that plane cuts.
    const glm::vec3 size = placed(plane, glm::vec3(1.0e6f, 1.0e6f, extent));
    return make_push_constants(glm::vec4(0.5f), size, plane, position, side, 1.0f);
}

// A failed run is a non-fatal failure, and the outputs are still returned so that the caller's
// checks run.
ComputeOutputs run_section(const std::vector<float>& facets, const PushConstants& push) {
    ComputeOutputs outputs;
    EXPECT_TRUE(run_compute_program(kSectionSlot, facets, make_initial_uniform_block(), push, outputs));
    return outputs;
}

// Absolute tolerance, applied to each component on its own.
void expect_point_near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SectionProgram : public GpuProgramTest {};

} // namespace

TEST_F(SectionProgram, EveryCaseOfTheCutOnAllThreePlanes) {
    struct Case {
        const char* name;
        Triangle facet; // (u, v, w), w along the cut axis
        float position;
        float extent;
        // Left empty for cases that must produce the zero record, such as a facet wholly on one
        // side, one lying in the plane, or one touching it at a single vertex.
        std::optional<Segment> segment; // none: the zero record
    };
    // A facet with a NaN coordinate must yield the zero record.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The tolerance of an extent of 1024, exact in float as the program forms it, so that a vertex
    // can lie exactly at the position 0 less or plus it.
    const float at = 1.0e-5f * 1024.0f;
    // Case 10 worked: at position 1, edge 0-1 runs from w 0 to 2 and is cut at (1, 0, 1), and edge
    // 1-2 runs from 2 to 0 and is cut at (2, 1, 1); the segment keeps edge order. With zero
    // extent, the vertex at w 1 + 2^-10 counts as above the plane. Edges 0-1 and 0-2 are then cut
    // at t = 2^-10 / (1 + 2^-10), so u = 2t = 0.0019512195.
    const Case cases[] = {
        {"1 wholly above", {{{0, 0, 2}, {1, 0, 3}, {0, 1, 2.5f}}}, 1.0f, 100.0f, std::nullopt},
        {"1 wholly below", {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0.5f}}}, 1.0f, 100.0f, std::nullopt},
        {"2 in the plane", {{{0, 0, 1}, {1, 0, 1.0005f}, {0, 1, 0.9995f}}}, 1.0f, 100.0f, std::nullopt},
        {"3 edge 0-1 within the tolerance keeps its own w",
         {{{0, 0, 1.0005f}, {2, 0, 1.0002f}, {0, 2, 3}}}, 1.0f, 100.0f,
         Segment{{{0, 0, 1.0005f}, {2, 0, 1.0002f}}}},
        {"4 edge 1-2", {{{0, 2, 3}, {0, 0, 1}, {2, 0, 1}}}, 1.0f, 100.0f, Segment{{{0, 0, 1}, {2, 0, 1}}}},
        {"5 edge 2-0 from vertex 2", {{{2, 0, 1}, {0, 2, 3}, {0, 0, 1}}}, 1.0f, 100.0f,
         Segment{{{0, 0, 1}, {2, 0, 1}}}},
        {"6 touching, others above", {{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}}, 1.0f, 100.0f, std::nullopt},
        {"6 touching, others below", {{{1, 0, 0}, {0, 0, 1}, {0, 1, -1}}}, 1.0f, 100.0f, std::nullopt},
        {"6 touching at vertex 2", {{{1, 0, 2}, {0, 1, 3}, {0, 0, 1}}}, 1.0f, 100.0f, std::nullopt},
        {"7 vertex 0 on the plane", {{{0, 0, 1}, {2, 0, 0}, {0, 2, 2}}}, 1.0f, 100.0f,
         Segment{{{0, 0, 1}, {1, 1, 1}}}},
        {"8 vertex 1 on the plane", {{{0, 2, 2}, {0, 0, 1}, {2, 0, 0}}}, 1.0f, 100.0f,
         Segment{{{0, 0, 1}, {1, 1, 1}}}},
        {"9 vertex 2 on the plane comes second", {{{0, 0, 0}, {2, 0, 2}, {0, 2, 1}}}, 1.0f, 100.0f,
         Segment{{{1, 0, 1}, {0, 2, 1}}}},
        {"10 edges 0-1 and 1-2", {{{0, 0, 0}, {2, 0, 2}, {2, 2, 0}}}, 1.0f, 100.0f,
         Segment{{{1, 0, 1}, {2, 1, 1}}}},
        {"11 edges 0-1 and 2-0", {{{0, 0, 0}, {2, 0, 2}, {0, 2, 2}}}, 1.0f, 100.0f,
         Segment{{{1, 0, 1}, {0, 1, 1}}}},
        {"12 edges 1-2 and 2-0", {{{0, 0, 2}, {2, 0, 2}, {0, 2, 0}}}, 1.0f, 100.0f,
         Segment{{{1, 1, 1}, {0, 1, 1}}}},
        {"zero extent: on the plane only at the position itself", {{{0, 0, 1}, {2, 0, 0}, {0, 2, 2}}}, 1.0f, 0.0f,
         Segment{{{0, 0, 1}, {1, 1, 1}}}},
        {"zero extent: a vertex near the plane is crossed", {{{0, 0, 1.0009765625f}, {2, 0, 0}, {2, 2, 0}}}, 1.0f,
         0.0f,
         Segment{{{0.0019512195f, 0, 1}, {0.0019512195f, 0.0019512195f, 1}}}},
        {"a coordinate that is not a number", {{{0, 0, nan}, {1, 0, 2}, {0, 1, 3}}}, 1.0f, 100.0f, std::nullopt},
        {"a negative position", {{{0, 0, -3}, {2, 0, -1}, {0, 2, -1}}}, -2.0f, 100.0f,
         Segment{{{1, 0, -2}, {0, 1, -2}}}},
        {"3 an edge exactly at the position less the tolerance is on the plane, not beyond it",
         {{{0, 0, -at}, {2, 0, -at}, {0, 2, -1}}}, 0.0f, 1024.0f, Segment{{{0, 0, -at}, {2, 0, -at}}}},
        {"3 an edge exactly at the position plus the tolerance is on the plane, not beyond it",
         {{{0, 0, at}, {2, 0, at}, {0, 2, 1}}}, 0.0f, 1024.0f, Segment{{{0, 0, at}, {2, 0, at}}}},
    };
    // Every case runs on each plane. The facet and the expected points both go through placed, so
    // one (u, v, w) table covers cuts of z, x and y.
    for (int32_t plane : {1, 2, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "plane " << plane << ": " << c.name);
            std::vector<float> facets;
            // Every facet gets the same nonzero normal; the expected points depend only on the
            // positions.
            append_facet(facets, {placed(plane, c.facet[0]), placed(plane, c.facet[1]), placed(plane, c.facet[2])},
                         glm::vec3(0.3f, -0.2f, 0.9f));
            const ComputeOutputs out = run_section(facets, section_push(plane, c.position, c.extent));
            if (!c.segment) {
                // There is only one facet, so record 0 is the only record checked.
                EXPECT_TRUE(is_zero_record(out.section[0]));
                continue;
            }
            const Segment segment = segment_of(out.section[0]);
            // An absolute tolerance of 1e-6 requires near-exact results for coordinates no larger
            // than 3.
            expect_point_near(segment[0], placed(plane, (*c.segment)[0]), 1e-6f);
            expect_point_near(segment[1], placed(plane, (*c.segment)[1]), 1e-6f);
        }
    }
}

// Vertex 0 lies below z = 0.7 and the other two above it, so two edges are cut. The equality is
// exact: both points must have z equal to the position bit for bit.
TEST_F(SectionProgram, CutPointsLieExactlyOnThePlane) {
    std::vector<float> facets;
    append_facet(facets, {glm::vec3(0.1f, 0.2f, -0.3f), glm::vec3(2.7f, 0.4f, 1.9f), glm::vec3(0.3f, 2.2f, 2.3f)});
    const ComputeOutputs out = run_section(facets, section_push(1, 0.7f, 10.0f));
    const Segment segment = segment_of(out.section[0]);
    EXPECT_EQ(segment[0].z, 0.7f);
    EXPECT_EQ(segment[1].z, 0.7f);
}

// The facet crosses z = 1, and placed and section_push treat these codes as plane 1, so only the
// code itself can make the record zero.
TEST_F(SectionProgram, OtherPlaneCodesWriteTheZeroRecord) {
    std::vector<float> facets;
    append_facet(facets, {glm::vec3(0, 0, 0), glm::vec3(2, 0, 2), glm::vec3(0, 2, 2)});
    for (int32_t plane : {0, 4, 7}) {
        const ComputeOutputs out = run_section(facets, section_push(plane, 1.0f, 100.0f));
        EXPECT_TRUE(is_zero_record(out.section[0])) << plane;
    }
}

TEST_F(SectionProgram, NormalsAndTheSectionSideDoNotChangeTheRecords) {
    // A fixed seed makes every run build the same triangles.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::vector<float> plain;
    std::vector<float> with_normals;
    for (int i = 0; i < 500; ++i) {
        const Triangle t = {glm::vec3(coordinate(random), coordinate(random), coordinate(random)),
                            glm::vec3(coordinate(random), coordinate(random), coordinate(random)),
                            glm::vec3(coordinate(random), coordinate(random), coordinate(random))};
        // Both lists get the same triangle. Only the second list has normals, and it runs with
        // side -1 instead of 1.
        append_facet(plain, t);
        append_facet(with_normals, t, glm::vec3(coordinate(random), coordinate(random), coordinate(random)));
    }
    const ComputeOutputs a = run_section(plain, section_push(3, 0.1f, 2.0f, 1.0f));
    const ComputeOutputs b = run_section(with_normals, section_push(3, 0.1f, 2.0f, -1.0f));
    // A byte comparison of all 500 records, so even the sign of a zero must agree.
    EXPECT_EQ(std::memcmp(a.section.data(), b.section.data(), 500 * sizeof(section_line_storage)), 0);
    // Both draft outputs must pass sentinel_from from index 0, that is, over all of their records.
    EXPECT_TRUE(sentinel_from(a.draft, 0));
    EXPECT_TRUE(sentinel_from(a.draft_inv, 0));
}

// A closed sphere with an axis-aligned box beside it: facets crossed, touched at vertices, lying in
// the plane and standing on it with an edge.
std::vector<float> parity_mesh(glm::vec3& size) {
    std::vector<float> facets;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    const glm::vec3 centre(3.0f, 4.0f, 5.0f);
    const float radius = 2.5f;
    const int rings = 32;
    const int segments = 48;
    auto point = [&](int ring, int segment) {
        const float theta = float(M_PI) * float(ring) / float(rings);
        const float phi = 2.0f * float(M_PI) * float(segment) / float(segments);
        return centre + radius * glm::vec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                           std::cos(theta));
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const glm::vec3 normal(component(random), component(random), component(random));
            append_facet(facets, {point(ring, segment), point(ring + 1, segment), point(ring + 1, segment + 1)}, normal);
            append_facet(facets, {point(ring, segment), point(ring + 1, segment + 1), point(ring, segment + 1)}, normal);
        }
    }
    // The box from (6, 1, 2) to (8, 3, 4), two facets a face.
    const glm::vec3 lo(6.0f, 1.0f, 2.0f);
    const glm::vec3 hi(8.0f, 3.0f, 4.0f);
    // For each axis, both faces of the box are built. u and v are the other two axes in cyclic
    // order, and corners k = 0..3 take (lo, lo), (hi, lo), (hi, hi), (lo, hi) in (u, v). For
    // example, the face x = 6 has corners (6, 1, 2), (6, 3, 2), (6, 3, 4) and (6, 1, 4).
    for (int axis = 0; axis < 3; ++axis) {
        for (float w : {lo[axis], hi[axis]}) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            glm::vec3 corner[4];
            for (int k = 0; k < 4; ++k) {
                corner[k][axis] = w;
                corner[k][u] = (k == 1 || k == 2) ? hi[u] : lo[u];
                corner[k][v] = (k >= 2) ? hi[v] : lo[v];
            }
            append_facet(facets, {corner[0], corner[1], corner[2]});
            append_facet(facets, {corner[2], corner[3], corner[0]});
        }
    }
    // Positions start every sixth float. The bounds start at infinity, so the first vertex sets
    // both of them.
    glm::vec3 low(INFINITY);
    glm::vec3 high(-INFINITY);
    for (size_t i = 0; i < facets.size(); i += 6) {
        const glm::vec3 p(facets[i], facets[i + 1], facets[i + 2]);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The same size goes to the program and to section_tolerance below, so both sides take their
    // tolerance from one extent.
    size = high - low;
    return facets;
}

TEST_F(SectionProgram, AgreesWithTheProcessorsCutOfEveryFacet) {
    glm::vec3 size;
    const std::vector<float> facets = parity_mesh(size);
    // There are 18 floats for each facet.
    const size_t facet_count = facets.size() / 18;
    std::mt19937 random(5);
    int total_segments = 0;
    for (int32_t plane : {1, 2, 3}) {
        const int axis = cut_axis_of_plane(plane);
        // Random positions, a ring height of the sphere and the box's faces.
        std::vector<float> positions = {5.0f + 2.5f * std::cos(float(M_PI) * 9.0f / 32.0f), 2.0f, 3.0f, 4.0f,
                                        1.0f, 6.0f, 8.0f};
        std::uniform_real_distribution<float> anywhere(0.0f, 9.0f);
        for (int i = 0; i < 4; ++i) {
            positions.push_back(anywhere(random));
        }
        for (float position : positions) {
            SCOPED_TRACE(testing::Message() << "plane " << plane << " at " << position);
            const ComputeOutputs out =
                run_section(facets, make_push_constants(glm::vec4(0.0f), size, plane, position, 1.0f, 1.0f));
            // The tolerance comes only from the extent along the cut axis.
            const float tolerance = section_tolerance(size[axis]);
            int segments = 0;
            for (size_t f = 0; f < facet_count; ++f) {
                glm::vec3 start(0.0f);
                glm::vec3 end(0.0f);
                // Facet f starts at float 18 f. The processor's cut fills start and end when it
                // reports a segment.
                const bool cut = cut_facet(std::span<const float, 18>(facets.data() + 18 * f, 18), axis, position,
                                           tolerance, start, end);
                if (!cut) {
                    // Where the processor finds no segment, the program must have written the zero
                    // record for that facet.
                    EXPECT_TRUE(is_zero_record(out.section[f])) << "facet " << f;
                    continue;
                }
                ++segments;
                const Segment segment = segment_of(out.section[f]);
                // The tolerance here is 1e-5, looser than in the single-facet tests, for
                // coordinates that reach about 8.
                expect_point_near(segment[0], start, 1e-6f * 10.0f);
                expect_point_near(segment[1], end, 1e-6f * 10.0f);
            }
            // Every record past the last facet must pass sentinel_from.
            EXPECT_TRUE(sentinel_from(out.section, facet_count));
            total_segments += segments;
        }
    }
    // Requires enough cut facets that the comparisons above cannot pass merely because few facets
    // were cut.
    EXPECT_GT(total_segments, 1000);
}

TEST_F(SectionProgram, SurplusInvocationsOfTheLastGroupWriteNothing) {
    // The counts sit around 1024, the local size of every compute program. They cover a group
    // partly full and exactly full, a second group with one invocation, and two full groups.
    for (size_t facet_count : {1u, 1023u, 1024u, 1025u, 2048u}) {
        SCOPED_TRACE(facet_count);
        std::vector<float> facets;
        for (size_t i = 0; i < facet_count; ++i) {
            const float u = float(i % 100);
            // u = i mod 100 keeps the coordinates small. Each facet is cut at z = 1 on edge 0-1 at
            // (u+1, 0, 1) and on edge 0-2 at (u, 1, 1).
            append_facet(facets, {glm::vec3(u, 0, 0), glm::vec3(u + 2, 0, 2), glm::vec3(u, 2, 2)});
        }
        const ComputeOutputs out = run_section(facets, section_push(1, 1.0f, 2.0f));
        const float u = float((facet_count - 1) % 100);
        const Segment last = segment_of(out.section[facet_count - 1]);
        expect_point_near(last[0], glm::vec3(u + 1, 0, 1), 1e-6f);
        expect_point_near(last[1], glm::vec3(u, 1, 1), 1e-6f);
        // The section output from facet_count onward and the whole draft output must pass
        // sentinel_from.
        EXPECT_TRUE(sentinel_from(out.section, facet_count));
        EXPECT_TRUE(sentinel_from(out.draft, 0));
    }
}
