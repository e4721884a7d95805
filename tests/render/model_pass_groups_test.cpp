/*
 * Tests the table that chooses, for each display mode, back-face mode, draft-colour state and
 * section state, the pipelines that draw the model with their colour and facing sign. Each list of
 * groups is turned into a short string by notation and compared with a table row, and the two
 * ghost groups are appended to that row whenever a section is on. Further tests cover which
 * pipelines carry depth bias, how colours derive from a palette entry, the section fields of the
 * push constants, the draft stream each side reads, the pipeline for section lines and the range
 * check for a draft pick.
 */
#include "render/model_pass_groups.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Groups written as "pipeline colour sign", e.g. "8m+" (colours: m model, d dimmed, k dark, r red,
// w white, s draft stream, g ghost); a ghost group ends in "*".
std::string notation(const std::vector<ModelPassGroup>& groups)
{
    std::string text;
    for (const ModelPassGroup& g : groups) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(g.pipeline);
        switch (g.colour) {
        case GroupColour::model: text += 'm'; break;
        case GroupColour::dimmed: text += 'd'; break;
        case GroupColour::dark: text += 'k'; break;
        case GroupColour::red: text += 'r'; break;
        case GroupColour::white: text += 'w'; break;
        case GroupColour::ghost: text += 'g'; break;
        case GroupColour::draft_stream: text += 's'; break;
        }
        // A normal_inverse of zero or below prints as '-', so only a positive value counts as the
        // front side.
        text += g.normal_inverse > 0.0f ? '+' : '-';
        if (g.ghost) {
            text += '*';
        }
    }
    return text;
}

struct GroupCase {
    int display_mode;
    int backface_mode;
    bool draft;
    bool section;
    const char* expected;
};

// With a section, the ghost front group 18 and back group 19 come last in every case, so the rows
// below list only the groups before them.
const std::string kGhosts = " 18g+* 19g-*";

class ModelPassGroupTable : public testing::TestWithParam<GroupCase> {};

TEST_P(ModelPassGroupTable, ChoosesThePipelinesColoursAndSidesOfEachGroup)
{
    const GroupCase& c = GetParam();
    std::string expected = c.expected;
    if (c.section) {
        expected += kGhosts;
    }
    EXPECT_EQ(notation(model_pass_groups(c.display_mode, c.backface_mode, c.draft, c.section)), expected)
        << "display " << c.display_mode << " back faces " << c.backface_mode << " draft " << c.draft << " section "
        << c.section;
}

// Every display mode, back-face mode, draft state and section state.
const GroupCase kGroupCases[] = {
    // without a section, without draft colours
    {0, 0, false, false, "0d+ 33m+"},
    {0, 1, false, false, "1d+ 2m- 33m+"},
    {0, 2, false, false, "1d+ 2r- 33m+"},
    {1, 0, false, false, "5d+ 3w+"},
    {1, 1, false, false, "5d+ 6m- 4w+"},
    {1, 2, false, false, "5d+ 6r- 4w+"},
    {2, 0, false, false, "8m+"},
    {2, 1, false, false, "8m+ 9m-"},
    {2, 2, false, false, "8m+ 9r-"},
    {3, 0, false, false, "10k+ 13m+"},
    {3, 1, false, false, "10k+ 11k- 13m+ 14m-"},
    {3, 2, false, false, "10k+ 11k- 13m+ 14r-"},
    // without a section, with draft colours
    {0, 0, true, false, "10k+ 15s+"},
    {0, 2, true, false, "10k+ 11k- 15s+ 16s-"},
    {1, 1, true, false, "10k+ 11k- 15s+ 16s-"},
    {2, 0, true, false, "15s+"},
    {2, 1, true, false, "15s+ 16s-"},
    {2, 2, true, false, "15s+ 16s-"},
    {3, 0, true, false, "10k+ 15s+"},
    {3, 2, true, false, "10k+ 11k- 15s+ 16s-"},
    // with a section, without draft colours: shading draws both faces lit from the front
    {0, 0, false, true, "0d+ 33m+"},
    {0, 2, false, true, "1d+ 2r- 33m+"},
    {1, 0, false, true, "5d+ 6d- 4w+"},
    {1, 1, false, true, "5d+ 6d- 4w+"},
    {1, 2, false, true, "5d+ 6r- 4w+"},
    {2, 0, false, true, "7m+"},
    {2, 1, false, true, "8m+ 9m-"},
    {2, 2, false, true, "8m+ 9r-"},
    {3, 0, false, true, "10k+ 12m+"},
    {3, 1, false, true, "10k+ 11k- 13m+ 14m-"},
    {3, 2, false, true, "10k+ 11k- 13m+ 14r-"},
    // with a section and draft colours: the cut's inside shows in the model colour
    {0, 0, true, true, "10k+ 15s+ 17m+"},
    {1, 2, true, true, "10k+ 11k- 15s+ 16s-"},
    {2, 0, true, true, "15s+ 17m+"},
    {2, 1, true, true, "15s+ 16s-"},
    {3, 0, true, true, "10k+ 15s+ 17m+"},
    {3, 1, true, true, "10k+ 11k- 15s+ 16s-"},
};
// Without a section, back-face mode 0 draws the front alone, 1 adds the back in the model colour
// and 2 adds it in red: 8m+, 8m+ 9m- and 8m+ 9r- for display 2. Draft colours replace the model
// groups with 15 and 16 in the stream colour, and no draft row has a red back.
INSTANTIATE_TEST_SUITE_P(EveryMode, ModelPassGroupTable, testing::ValuesIn(kGroupCases));

TEST(ModelPassGroups, AnUnknownDisplayModeDrawsNothing)
{
    // Display modes outside 0..3, a negative one included, yield no groups in both shown
    // combinations of the other arguments.
    EXPECT_TRUE(model_pass_groups(4, 0, false, false).empty());
    EXPECT_TRUE(model_pass_groups(-1, 1, true, true).empty());
}

TEST(ModelPassGroups, DepthBiasIsSetForTheFilledInstancesUnderLines)
{
    std::string biased;
    // Every pipeline index from 0 to kPipelineCount − 1 is asked, so the expected string also
    // asserts that no other pipeline has depth bias.
    for (int p = 0; p < kPipelineCount; ++p) {
        if (pipeline_has_depth_bias(p)) {
            biased += std::to_string(p) + ' ';
        }
    }
    EXPECT_EQ(biased, "3 4 12 13 14 15 16 17 ");
}

TEST(ModelPassGroups, ColoursFollowThePaletteEntry)
{
    const std::array<int32_t, 4> entry{200, 100, 50, 1};
    const auto check = [&](GroupColour colour, glm::vec4 expected) {
        const glm::vec4 got = group_colour(colour, entry);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(got[i], expected[i]) << "channel " << i << " of colour " << static_cast<int>(colour);
        }
    };
    // Worked from the entry 200, 100, 50, 1. Model divides each channel by 255. Dimmed scales the
    // colour by 0.6 (200 → 120) and keeps alpha. Dark scales all four channels by 0.3. Ghost keeps
    // the colour with alpha 0.1. Red and white ignore the entry.
    check(GroupColour::model, {200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1 / 255.0f});
    check(GroupColour::dimmed, {120 / 255.0f, 60 / 255.0f, 30 / 255.0f, 1 / 255.0f});
    check(GroupColour::dark, {60 / 255.0f, 30 / 255.0f, 15 / 255.0f, 0.3f / 255.0f});
    check(GroupColour::red, {1, 0, 0, 0});
    check(GroupColour::white, {1, 1, 1, 1});
    check(GroupColour::ghost, {200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 0.1f});
}

TEST(ModelPassGroups, SectionFieldsAreZeroWithoutASectionAndGhostsPushTheOtherSide)
{
    const glm::vec3 size(10, 20, 30);
    // Section type 0 zeroes every section field, even with inverse set and a position of 5, while
    // the normal sign passes through unchanged.
    const SectionFields none = section_fields(0, true, 5.0f, size);
    const PushConstants plain = model_pass_push(glm::vec4(1), none, 1.0f, false);
    EXPECT_EQ(plain.v4SizeVisible, glm::vec4(0.0f));
    EXPECT_EQ(plain.uSectionType, 0u);
    EXPECT_EQ(plain.fSectionPos, 0.0f);
    EXPECT_EQ(plain.fSectionInverse, 0.0f);
    EXPECT_EQ(plain.fNormalInverse, 1.0f);

    const SectionFields cut = section_fields(2, true, 5.0f, size);
    const PushConstants kept = model_pass_push(glm::vec4(1), cut, -1.0f, false);
    EXPECT_EQ(kept.v4SizeVisible, glm::vec4(10, 20, 30, 0));
    EXPECT_EQ(kept.uSectionType, 2u);
    EXPECT_EQ(kept.fSectionPos, 5.0f);
    EXPECT_EQ(kept.fSectionInverse, -1.0f);
    EXPECT_EQ(kept.fNormalInverse, -1.0f);
    // With the last argument true, the section sign is the opposite of the cut's: +1 for the
    // inverted cut and −1 for a plain type-1 cut.
    EXPECT_EQ(model_pass_push(glm::vec4(1), cut, 1.0f, true).fSectionInverse, 1.0f);
    EXPECT_EQ(model_pass_push(glm::vec4(1), section_fields(1, false, 0, size), 1.0f, true).fSectionInverse, -1.0f);
}

TEST(ModelPassGroups, DraftInstancesReadTheStreamOfTheirSide)
{
    // Pipeline 15 reads stl_draft and 16 reads stl_draft_inv; a true second argument swaps the two
    // streams.
    EXPECT_EQ(draft_stream_slot(15, false), VertexBufferSlot::stl_draft);
    EXPECT_EQ(draft_stream_slot(16, false), VertexBufferSlot::stl_draft_inv);
    EXPECT_EQ(draft_stream_slot(15, true), VertexBufferSlot::stl_draft_inv);
    EXPECT_EQ(draft_stream_slot(16, true), VertexBufferSlot::stl_draft);
}

TEST(ModelPassGroups, SectionLinesAreDepthTestedWhenTheCutFaceLooksAway)
{
    struct Row {
        int plane;
        bool inverse;
        float n;
        int expected;
    };
    // For planes 1 and 2 the rows give 31 when n ≥ 0 differs from inverse, else 32. Plane 3 tests
    // n < 0 instead, so at n = 0 without inversion planes 1 and 2 give 31 and plane 3 gives 32.
    const Row rows[] = {
        {1, false, 0.5f, 31}, {1, false, 0.0f, 31}, {1, false, -0.5f, 32}, {1, true, 0.5f, 32}, {1, true, -0.5f, 31},
        {2, false, 0.5f, 31}, {2, true, 0.0f, 32},  {3, false, 0.5f, 32},  {3, false, -0.5f, 31}, {3, false, 0.0f, 32},
        {3, true, 0.5f, 31},  {3, true, 0.0f, 31},  {3, true, -0.5f, 32},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(section_line_pipeline(r.plane, r.inverse, r.n), r.expected)
            << "plane " << r.plane << " inverse " << r.inverse << " n " << r.n;
    }
    const std::array<glm::vec3, 3> dirs{glm::vec3(0, 0, 1), glm::vec3(0, 0, 2), glm::vec3(0, 0, 3)};
    // The plane picks one direction from the array: plane 1 the third, plane 2 the first and plane
    // 3 the second, giving 3, 1 and 2.
    EXPECT_EQ(section_normal_depth(1, dirs), 3.0f);
    EXPECT_EQ(section_normal_depth(2, dirs), 1.0f);
    EXPECT_EQ(section_normal_depth(3, dirs), 2.0f);
}

TEST(ModelPassGroups, ADraftPickIsDrawnOnlyInsideTheLoadedModels)
{
    const std::array<int32_t, 3> facets{12, 0, 5};
    struct Row {
        int model;
        int facet;
        int count;
        bool expected;
    };
    // A pick is drawn when 0 ≤ model < count, the model lies inside the facet table and 0 ≤ facet
    // < that model's facet count. Model 0 allows facets 0..11, model 1 has none, and a count of 5
    // cannot reach past the three-entry table.
    const Row rows[] = {
        {0, 0, 3, true},   {0, 11, 3, true},  {0, 12, 3, false}, {1, 0, 3, false}, {2, 4, 3, true},
        {2, 4, 2, false},  {-1, -1, 3, false}, {0, -1, 3, false}, {-1, 0, 3, false}, {3, 0, 3, false},
        {3, 0, 5, false /* a model count beyond the facet table */},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(draft_pick_in_range(r.model, r.facet, r.count, facets), r.expected)
            << "model " << r.model << " facet " << r.facet << " count " << r.count;
    }
}

} // namespace
