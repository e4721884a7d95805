// What each picking pass draws: its box variant, its facet instances with the pushed ids and
// normal directions, its colour streams, its section-segment instance and the reference lines'
// push. The colours pushed in the file pass must read back as the kind and model they stand for.
#include "render/pick_pass_groups.h"
#include "view/pick_ids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using S = VertexBufferSlot;

// The byte an UNORM attachment stores for a pushed channel value.
int32_t stored_byte(float value)
{
    // Scales to 0..255 and rounds to the nearest byte. For example, 0.5 gives 127.5, which rounds
    // to 128.
    return static_cast<int32_t>(std::lround(value * 255.0f));
}

// Value-initialised, so every section field is zero. The last test checks that a push made with it
// carries only zeros.
const SectionFields kNoSection{};
// In order: the size (10, 20, 30), which reappears as v4SizeVisible with w = 0; section type 1;
// position 5; inverse -1.
const SectionFields kSection{glm::vec3(10, 20, 30), 1, 5.0f, -1.0f};

TEST(PickPassGroups, FacetInstancesSlotsAndNormalDirectionsByPass)
{
    // `groups` is the list of facet instances that the pass draws, each paired with its normal
    // direction. In these cases, backface mode 0 gives one instance and a nonzero mode adds a
    // second. The file pass has no facet or segment colour slot, so those fields are nullopt.
    struct Case {
        PickPass pass;
        int32_t backface_mode;
        std::vector<PickFacetGroup> groups;
        S box;
        std::optional<S> facet_colours;
        std::optional<S> segment_colours;
    } const cases[] = {
        {PickPass::file, 0, {{35, 0.0f}}, S::bounding_pick_file, std::nullopt, std::nullopt},
        {PickPass::file, 2, {{35, 0.0f}, {36, 0.0f}}, S::bounding_pick_file, std::nullopt, std::nullopt},
        {PickPass::facet_A, 0, {{37, 0.0f}}, S::bounding_pick_facet_A, S::stl_pick_facet_A,
         S::sectionLine_pick_facet_A},
        {PickPass::facet_A, 1, {{37, 0.0f}, {38, 0.0f}}, S::bounding_pick_facet_A, S::stl_pick_facet_A,
         S::sectionLine_pick_facet_A},
        // Pass B marks the facets its back-face instance draws.
        {PickPass::facet_B, 0, {{39, 1.0f}}, S::bounding_pick_facet_B, S::stl_pick_facet_B,
         S::sectionLine_pick_facet_B},
        {PickPass::facet_B, 1, {{39, 1.0f}, {40, -1.0f}}, S::bounding_pick_facet_B, S::stl_pick_facet_B,
         S::sectionLine_pick_facet_B},
    };
    for (const Case& c : cases) {
        const int pass = static_cast<int>(c.pass);
        // The pass and backface mode are streamed on failure, because several cases share a pass.
        EXPECT_EQ(pick_facet_groups(c.pass, c.backface_mode), c.groups) << pass << " " << c.backface_mode;
        EXPECT_EQ(pick_box_slot(c.pass), c.box) << pass;
        EXPECT_EQ(pick_facet_colour_slot(c.pass), c.facet_colours) << pass;
        EXPECT_EQ(pick_segment_colour_slot(c.pass), c.segment_colours) << pass;
    }
}

// The file pass keeps the frame's pipeline, 31 or 32. Passes A and B map it to 41 or 42, so the
// frame's depth-test choice carries over.
TEST(PickPassGroups, SectionSegmentsFollowTheFramesDepthTestChoice)
{
    EXPECT_EQ(pick_segment_pipeline(PickPass::file, 31), 31);
    EXPECT_EQ(pick_segment_pipeline(PickPass::file, 32), 32);
    for (const PickPass pass : {PickPass::facet_A, PickPass::facet_B}) {
        EXPECT_EQ(pick_segment_pipeline(pass, 31), 41);
        EXPECT_EQ(pick_segment_pipeline(pass, 32), 42);
    }
}

// In the file pass, red holds the kind (11 for facets, 14 for segments) and the model is split
// over green and blue. For example, 300 = 1 * 256 + 44 gives green 1 and blue 44, and 511 gives 1
// and 255.
TEST(PickPassGroups, TheFilePassPushesKindAndModelTheFacetPassesPushNoColour)
{
    struct Case {
        int32_t model;
        PickPixel facet;
        PickPixel segment;
    } const cases[] = {{0, {11, 0, 0}, {14, 0, 0}}, {1, {11, 0, 1}, {14, 0, 1}}, {300, {11, 1, 44}, {14, 1, 44}},
                       {511, {11, 1, 255}, {14, 1, 255}}};
    for (const Case& c : cases) {
        const PushConstants facet = pick_facet_push(PickPass::file, c.model, kNoSection, 0.0f);
        EXPECT_EQ(stored_byte(facet.color.r), c.facet.red) << c.model;
        EXPECT_EQ(stored_byte(facet.color.g), c.facet.green) << c.model;
        EXPECT_EQ(stored_byte(facet.color.b), c.facet.blue) << c.model;
        // The facet push leaves alpha at 0.
        EXPECT_EQ(facet.color.a, 0.0f);
        const PushConstants segment = pick_segment_push(PickPass::file, c.model, kNoSection);
        EXPECT_EQ(stored_byte(segment.color.r), c.segment.red) << c.model;
        EXPECT_EQ(stored_byte(segment.color.g), c.segment.green) << c.model;
        EXPECT_EQ(stored_byte(segment.color.b), c.segment.blue) << c.model;
        // Passes A and B push an all-zero colour whatever the model.
        for (const PickPass pass : {PickPass::facet_A, PickPass::facet_B}) {
            EXPECT_EQ(pick_facet_push(pass, c.model, kNoSection, 0.0f).color, glm::vec4(0.0f));
            EXPECT_EQ(pick_segment_push(pass, c.model, kNoSection).color, glm::vec4(0.0f));
        }
    }
}

// A facet push, a segment push and a reference-line push must each copy all four section fields
// from kSection.
TEST(PickPassGroups, EveryPushCarriesTheSectionFields)
{
    const PushConstants pushes[] = {
        pick_facet_push(PickPass::facet_B, 3, kSection, -1.0f),
        pick_segment_push(PickPass::file, 3, kSection),
        pick_reference_line_push(kSection),
    };
    for (const PushConstants& p : pushes) {
        EXPECT_EQ(p.v4SizeVisible, glm::vec4(10, 20, 30, 0));
        EXPECT_EQ(p.uSectionType, 1u);
        EXPECT_EQ(p.fSectionPos, 5.0f);
        EXPECT_EQ(p.fSectionInverse, -1.0f);
    }
    // Only the facet push carries the normal direction it is given. The segment and reference-line
    // pushes keep 0, and the reference line is pushed opaque black.
    EXPECT_EQ(pushes[0].fNormalInverse, -1.0f);
    EXPECT_EQ(pushes[1].fNormalInverse, 0.0f);
    EXPECT_EQ(pushes[2].fNormalInverse, 0.0f);
    EXPECT_EQ(pushes[2].color, glm::vec4(0, 0, 0, 1));
    // A file-pass facet push without a section leaves the section fields at zero.
    const PushConstants plain = pick_facet_push(PickPass::file, 0, kNoSection, 0.0f);
    EXPECT_EQ(plain.v4SizeVisible, glm::vec4(0.0f));
    EXPECT_EQ(plain.uSectionType, 0u);
    EXPECT_EQ(plain.fSectionInverse, 0.0f);
}

} // namespace
