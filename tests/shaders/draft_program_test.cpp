// The draft colouring programs cs_1 and cs_2 run on the device: worked cases, mid-band colours,
// the scale at its band edges, parity with the processor's draft angle, and the bounds of a dispatch.
#include "model/draft_angle.h"
#include "shaders/uniform_fill.h"
#include "tests/shaders/draft_scale_nodes.h"
#include "tests/shaders/gpu_programs.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

// A probe program that takes one float angle per record from the facets binding. For each angle it
// writes the scale's colour to the draft-colours binding and the snapped facet colour to the
// inverse binding, as run_scale_probe wires it.
extern const uint32_t spirv_draft_scale_probe[];
extern const size_t spirv_draft_scale_probe_size_bytes;

namespace {

// kDraftSlot fills ComputeOutputs::draft and kDraftInvSlot fills draft_inv; the parity test below
// checks that each leaves the other's buffer alone.
constexpr int kDraftSlot = 20;
constexpr int kDraftInvSlot = 21;

// 18 floats of a facet whose three vertices carry `normal`; positions are arbitrary.
void append_facet(std::vector<float>& facets, glm::vec3 normal) {
    const glm::vec3 positions[3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    for (const glm::vec3& p : positions) {
        facets.insert(facets.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z});
    }
}

// Starts from the initial block with the axis set, then overwrites draftRange.w. In the worked
// cases 1 flips the normal, and 2 leaves it as 0 does.
buf draft_block(int32_t axis, int32_t n_dir) {
    buf ubo = make_initial_uniform_block();
    set_draft_parameters(ubo, axis, false);
    ubo.draftRange.w = n_dir;
    return ubo;
}

ComputeOutputs run_draft(int slot, const std::vector<float>& facets, const buf& ubo) {
    ComputeOutputs outputs;
    const PushConstants push = make_push_constants(glm::vec4(0.0f), glm::vec3(0.0f), 0, 0.0f, 1.0f, 1.0f);
    // A failed run is recorded as a failure, but the outputs are still returned, so the caller's
    // checks report as well.
    EXPECT_TRUE(run_compute_program(slot, facets, ubo, push, outputs));
    return outputs;
}

// Every colour the programs write is opaque, so alpha is compared exactly while r, g and b get the
// tolerance.
void expect_colour_near(const glm::vec4& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_EQ(actual.a, 1.0f);
}

class DraftProgram : public GpuProgramTest {};

// The colours of chosen angles as the scale alone gives them, and as the programs colour a facet's
// angle (the probe program writes both).
struct ProbeColours {
    std::vector<glm::vec4> scale;
    std::vector<glm::vec4> facet;
};

// Drives the probe directly, with one float per angle and one vec4 per angle in each colour
// buffer, on axis 3 with no flip. count / 64 + 1 groups is never below count / 64 rounded up: 28
// angles give 1 group, 64 give 2.
ProbeColours run_scale_probe(const std::vector<float>& angles) {
    VkTestContext& vk = gpu();
    const VkTestProgramLayout& layout = program_layout();
    const uint32_t count = static_cast<uint32_t>(angles.size());
    VkTestBuffer uniform = vk.create_buffer(sizeof(buf), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    VkTestBuffer input = vk.create_buffer(sizeof(float) * count, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
    VkTestBuffer scale = vk.create_buffer(sizeof(glm::vec4) * count, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
    VkTestBuffer facet = vk.create_buffer(sizeof(glm::vec4) * count, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
    const buf ubo = draft_block(3, 0);
    std::memcpy(uniform.mapped, &ubo, sizeof ubo);
    std::memcpy(input.mapped, angles.data(), sizeof(float) * count);
    vk.write_uniform(layout, kBindingUniform, uniform, sizeof(buf));
    vk.write_storage(layout, kBindingFacets, input, input.size);
    vk.write_storage(layout, kBindingDraftColours, scale, scale.size);
    vk.write_storage(layout, kBindingDraftInvColours, facet, facet.size);
    VkPipeline probe = vk.create_compute_pipeline(
        vk.create_shader_module(spirv_draft_scale_probe, spirv_draft_scale_probe_size_bytes), layout);
    const PushConstants push{};
    EXPECT_TRUE(vk.dispatch(probe, layout, &push, count / 64 + 1));
    ProbeColours colours;
    const auto* scale_colours = static_cast<const glm::vec4*>(scale.mapped);
    const auto* facet_colours = static_cast<const glm::vec4*>(facet.mapped);
    colours.scale.assign(scale_colours, scale_colours + count);
    colours.facet.assign(facet_colours, facet_colours + count);
    // The buffers are destroyed only after both colour sets are copied out, since the copies read
    // through their mappings.
    for (VkTestBuffer* buffer : {&uniform, &input, &scale, &facet}) {
        vk.destroy_buffer(*buffer);
    }
    return colours;
}

} // namespace

TEST_F(DraftProgram, WorkedCasesGiveTheColoursOfTheScale) {
    struct Case {
        const char* name;
        int32_t axis;
        int32_t n_dir;
        glm::vec3 normal;
        glm::vec3 colour;
    };
    // A wall normal (1,0,0) on axis Z is at 0 degrees and red, flipped or not. (0,0,1) is +90,
    // past +4, so blue; flipped it is -90, the bottom node colour. A length-5 normal matches the
    // unit one. A zero normal gives black.
    const Case cases[] = {
        {"wall along Z", 3, 0, {1, 0, 0}, {1, 0, 0}},
        {"wall along Z, flipped", 3, 1, {1, 0, 0}, {1, 0, 0}},
        {"facing along Z", 3, 0, {0, 0, 1}, {0, 0, 1}},
        {"facing along Z, flipped", 3, 1, {0, 0, 1}, {0.3f, 0.3f, 0.7f}},
        {"long normal", 3, 0, {0, 0, 5}, {0, 0, 1}},
        {"flip flag 2 leaves the normal", 3, 2, {0, 0, 1}, {0, 0, 1}},
        {"facing against X", 1, 0, {-1, 0, 0}, {0.3f, 0.3f, 0.7f}},
        {"facing along Y", 2, 0, {0, 2, 0}, {0, 0, 1}},
        {"zero normal", 3, 0, {0, 0, 0}, {0, 0, 0}},
        {"zero normal, flipped", 1, 1, {0, 0, 0}, {0, 0, 0}},
        // The squared length underflows to 0, so the cosine comes out infinite: held at +-1, not black.
        {"normal too short to square, along X", 1, 0, {1e-25f, 0, 0}, {0, 0, 1}},
        {"normal too short to square, against Y", 2, 0, {0, -1e-25f, 0}, {0.3f, 0.3f, 0.7f}},
        {"+0.005 snaps to 0", 3, 0, normal_at_draft(3, 0.005, 0.0), {1, 0, 0}},
        {"-0.005 snaps to 0", 3, 0, normal_at_draft(3, -0.005, 0.0), {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> facets;
        append_facet(facets, c.normal);
        const ComputeOutputs out = run_draft(kDraftSlot, facets, draft_block(c.axis, c.n_dir));
        // The three vertices share one normal, so all three colours of the record must match.
        for (const glm::vec4& colour : {out.draft[0].color0, out.draft[0].color1, out.draft[0].color2}) {
            expect_colour_near(colour, c.colour, 1e-6f);
        }
    }
}

TEST_F(DraftProgram, MidBandAnglesGiveTheInterpolatedColours) {
    struct Case {
        int32_t axis;
        double angle;
        glm::vec3 colour; // the scale's colour at exactly that angle
    };
    // 0.25 lies halfway between red at 0 and (0.95,0.65,0) at 0.5, giving (0.975,0.325,0). -0.25
    // lies halfway between (0.68,0.55,0.3) at -0.5 and kJustBelowZero (0.7,0.3,0.3), giving
    // (0.69,0.425,0.3).
    const Case cases[] = {
        {3, 0.25, {0.975f, 0.325f, 0}},
        {1, 3.75, {0, 0.325f, 0.975f}},
        {2, -0.25, {0.69f, 0.425f, 0.3f}},
        {3, -2.75, {0.325f, 0.69f, 0.56f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // First the reference interpolation is checked against the hand-written colour, then the
        // device against the reference within kDeviceAngleTolerance. Azimuth 0.4 makes both
        // in-plane components of the normal non-zero.
        EXPECT_NEAR(glm::distance(node_colour(c.angle), c.colour), 0.0f, 1e-6f);
        std::vector<float> facets;
        append_facet(facets, normal_at_draft(c.axis, c.angle, 0.4));
        const ComputeOutputs out = run_draft(kDraftSlot, facets, draft_block(c.axis, 0));
        expect_colour_of_angle(out.draft[0].color0, c.angle);
    }
}

TEST_F(DraftProgram, EveryBandMidpointIsTheMeanOfItsNodes) {
    std::vector<float> facets;
    std::vector<double> angles;
    for (int band = 0; band < 16; ++band) {
        // Angles -3.75, -3.25, ... 3.75: the midpoint of each of the 16 half-degree bands. Band
        // 7's midpoint, -0.25, interpolates toward kJustBelowZero, not red. All 16 go in one
        // dispatch, and record i is checked against angle i.
        angles.push_back(-4.0 + 0.5 * band + 0.25);
        append_facet(facets, normal_at_draft(3, angles.back(), 0.7 * band));
    }
    const ComputeOutputs out = run_draft(kDraftSlot, facets, draft_block(3, 0));
    for (size_t i = 0; i < angles.size(); ++i) {
        SCOPED_TRACE(angles[i]);
        expect_colour_of_angle(out.draft[i].color0, angles[i]);
    }
}

TEST_F(DraftProgram, BothProgramsWriteTheSameColoursEachIntoItsOwnBuffer) {
    std::vector<float> facets;
    // A fixed seed makes the 300 normals, each component in [-1, 1), the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    for (int i = 0; i < 300; ++i) {
        append_facet(facets, {component(random), component(random), component(random)});
    }
    const buf ubo = draft_block(2, 1);
    const ComputeOutputs draft = run_draft(kDraftSlot, facets, ubo);
    const ComputeOutputs draft_inv = run_draft(kDraftInvSlot, facets, ubo);
    ASSERT_EQ(draft.draft.size(), draft_inv.draft_inv.size());
    // memcmp demands byte-for-byte equality over the 300 records, not closeness. The sentinel
    // checks from record 0 require that each program leaves the other program's buffer and the
    // section buffer untouched.
    EXPECT_EQ(std::memcmp(draft.draft.data(), draft_inv.draft_inv.data(), 300 * sizeof(draft_storage)), 0);
    EXPECT_TRUE(sentinel_from(draft.draft_inv, 0));
    EXPECT_TRUE(sentinel_from(draft.section, 0));
    EXPECT_TRUE(sentinel_from(draft_inv.draft, 0));
    EXPECT_TRUE(sentinel_from(draft_inv.section, 0));
    for (size_t i = 0; i < 300; ++i) {
        EXPECT_EQ(draft.draft[i].color0, draft.draft[i].color1);
        EXPECT_EQ(draft.draft[i].color0, draft.draft[i].color2);
        EXPECT_EQ(draft.draft[i].color0.a, 1.0f);
    }
}

TEST_F(DraftProgram, ColoursAgreeWithTheProcessorsDraftAngleAwayFromBandEdges) {
    // Angles run to ±5, so some lie past the ±4 ends of the scale. Lengths from 0.5 to 3 make the
    // normals non-unit.
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> angle(-5.0, 5.0);
    std::uniform_real_distribution<double> azimuth(-M_PI, M_PI);
    std::uniform_real_distribution<float> length(0.5f, 3.0f);
    for (int32_t axis : {1, 2, 3}) {
        for (bool inverse : {false, true}) {
            std::vector<float> facets;
            std::vector<glm::vec3> normals;
            for (int i = 0; i < 2000; ++i) {
                normals.push_back(normal_at_draft(axis, angle(random), azimuth(random)) * length(random));
                append_facet(facets, normals.back());
            }
            const ComputeOutputs out = run_draft(kDraftSlot, facets, draft_block(axis, inverse ? 1 : 0));
            int compared = 0;
            for (size_t i = 0; i < normals.size(); ++i) {
                double d = draft_angle_of_normal(normals[i], inverse, axis, false);
                // Distance in degrees from d to the nearest multiple of 0.5. For d = 1.3: d*2 =
                // 2.6, rounded to 3, gives 0.4 / 2 = 0.2 degrees from the 1.5 node.
                const double to_edge = std::fabs(d * 2.0 - std::round(d * 2.0)) / 2.0;
                if (to_edge < 2 * kDeviceAngleTolerance || std::fabs(std::fabs(d) - 0.01) < 2 * kDeviceAngleTolerance) {
                    continue; // the device's arc cosine, the two factors and the snap differ at the edges
                }
                // Mirrors the programs' snap: an angle strictly within 0.01 of 0 is coloured as 0,
                // which is red.
                if (std::fabs(d) < 0.01) {
                    d = 0.0;
                }
                SCOPED_TRACE(d);
                expect_colour_of_angle(out.draft[i].color0, d);
                ++compared;
            }
            // Each node excludes 0.01 degrees on either side, about 4% of uniformly drawn angles,
            // so well over 1800 of the 2000 should survive. The bound stops the skip rules from
            // quietly emptying the test.
            EXPECT_GT(compared, 1800);
        }
    }
}

TEST_F(DraftProgram, SurplusInvocationsOfTheLastGroupWriteNothing) {
    for (size_t facet_count : {1u, 1023u, 1024u, 1025u, 2048u}) {
        SCOPED_TRACE(facet_count);
        std::vector<float> facets;
        for (size_t i = 0; i < facet_count; ++i) {
            // Even indices face -Z and odd ones +Z. The last record's colour therefore shows
            // whether it was written: count 1024 ends at odd index 1023, blue; count 1025 ends at
            // even index 1024, the bottom colour.
            append_facet(facets, {0.0f, 0.0f, i % 2 ? 1.0f : -1.0f});
        }
        for (int slot : {kDraftSlot, kDraftInvSlot}) {
            const ComputeOutputs out = run_draft(slot, facets, draft_block(3, 0));
            const std::vector<draft_storage>& written = slot == kDraftSlot ? out.draft : out.draft_inv;
            const glm::vec4 last_colour = facet_count % 2 == 0 ? glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)
                                                               : glm::vec4(0.3f, 0.3f, 0.7f, 1.0f);
            expect_colour_near(written[facet_count - 1].color2, last_colour, 1e-6f);
            // Nothing may be written at or past index facet_count.
            EXPECT_TRUE(sentinel_from(written, facet_count));
        }
    }
}

// The scale function alone, on angles placed exactly at and around its band edges.
TEST_F(DraftProgram, TheScaleAtItsBandEdges) {
    struct Case {
        float angle;
        glm::vec3 colour;
    };
    // Past ±4 the colour clamps to the end nodes. NaN gives black. 0 is red, while the float just
    // below 0 gives kJustBelowZero: the scale's one jump.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float just_below_zero = std::nextafter(0.0f, -1.0f);
    std::vector<Case> cases = {
        {4.0f, {0, 0, 1}},          {90.0f, {0, 0, 1}},         {-4.0f, {0.3f, 0.3f, 0.7f}},
        {-90.0f, {0.3f, 0.3f, 0.7f}}, {0.0f, {1, 0, 0}},        {just_below_zero, kJustBelowZero},
        {0.01f, {0.999f, 0.013f, 0}}, {-0.01f, {0.6996f, 0.305f, 0.3f}}, {0.5f, {0.95f, 0.65f, 0}},
        {-0.5f, {0.68f, 0.55f, 0.3f}}, {nan, {0, 0, 0}},
    };
    // Every node from either side: the bands meet without a jump except at 0.
    for (int k = -7; k <= 7; ++k) {
        if (k == 0) {
            continue;
        }
        // For k from -7 to 7, except 0, the node sits at 0.5k and its colour is kNodes[k+8]; k =
        // -3 gives -1.5 and kNodes[5]. The float on either side must match within 1e-5, because
        // the bands meet without a jump.
        const float edge = 0.5f * static_cast<float>(k);
        cases.push_back({edge, kNodes[k + 8]});
        cases.push_back({std::nextafter(edge, 10.0f), kNodes[k + 8]});
        cases.push_back({std::nextafter(edge, -10.0f), kNodes[k + 8]});
    }
    // The loop stops at ±3.5, so the floats just inside ±4 are added here. ±4 themselves are
    // already in the table.
    cases.push_back({std::nextafter(4.0f, 0.0f), kNodes[16]});
    cases.push_back({std::nextafter(-4.0f, 0.0f), kNodes[0]});

    std::vector<float> angles;
    for (const Case& c : cases) {
        angles.push_back(c.angle);
    }
    // Reads colours.scale, the unsnapped scale; the next test reads the programs' snapped facet
    // colour.
    const ProbeColours colours = run_scale_probe(angles);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].angle);
        expect_colour_near(colours.scale[i], cases[i].colour, 1e-5f);
    }
}

// The snap of the programs: an angle strictly nearer 0 than 0.01 degrees is pure red; 0.01 itself
// and anything beyond it keeps its place on the scale.
TEST_F(DraftProgram, OnlyAnglesStrictlyWithinOneHundredthOfADegreeAreSnappedToZero) {
    struct Case {
        float angle;
        glm::vec3 colour;
    };
    const float zero = 0.01f;
    // 0.01 is 0.02 of the way from red toward the 0.5 node: 1 - 0.05*0.02 = 0.999 and 0.65*0.02 =
    // 0.013. -0.01 is 0.02 of the way from kJustBelowZero toward the -0.5 node: 0.7 - 0.02*0.02 =
    // 0.6996 and 0.3 + 0.25*0.02 = 0.305. The floats just inside 0.01 snap to red.
    const Case cases[] = {
        {0.0f, {1, 0, 0}},
        {0.005f, {1, 0, 0}},
        {-0.005f, {1, 0, 0}},
        {std::nextafter(zero, 0.0f), {1, 0, 0}},
        {-std::nextafter(zero, 0.0f), {1, 0, 0}},
        {std::nextafter(0.0f, -1.0f), {1, 0, 0}},
        {zero, {0.999f, 0.013f, 0}},
        {-zero, {0.6996f, 0.305f, 0.3f}},
        {std::nextafter(zero, 1.0f), {0.999f, 0.013f, 0}},
        {0.25f, {0.975f, 0.325f, 0}},
        {-0.25f, {0.69f, 0.425f, 0.3f}},
    };
    std::vector<float> angles;
    for (const Case& c : cases) {
        angles.push_back(c.angle);
    }
    const ProbeColours colours = run_scale_probe(angles);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].angle);
        // Reads colours.facet, the colour the programs give a facet's angle after the snap.
        expect_colour_near(colours.facet[i], cases[i].colour, 1e-5f);
    }
}
