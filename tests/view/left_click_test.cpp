// The pure steps of a left click: the branch a release takes, the model search around the cursor,
// the facets a draft pick accepts, the marker's colour and the angle's text, also of a model read
// without normals.
#include "view/left_click.h"

#include "model/model_set.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

TEST(LeftRelease, BranchTable)
{
    using L = LeftRelease;
    struct Case {
        bool click;
        int32_t draft, measure, section;
        bool ctrl;
        LeftRelease expected;
    } const cases[] = {
        {false, 3, 2, 1, false, L::end_drag},   // a drag ends as a drag whatever the modes
        {false, 0, 0, 0, true, L::end_drag},
        {true, 1, 0, 0, false, L::draft_pick},
        {true, 2, 5, 1, true, L::draft_pick},   // draft wins, and Ctrl plays no part in it
        {true, 0, 5, 0, false, L::measure_click},
        {true, 0, 5, 1, false, L::measure_click},
        {true, 0, 5, 0, true, L::nothing},
        {true, 0, 0, 2, true, L::nothing},      // the click ended a section drag that did not move
        {true, 0, 0, 2, false, L::model_pick},
        {true, 0, 0, 0, true, L::model_pick},   // Ctrl without a section picks
        {true, 0, 0, 0, false, L::model_pick},
    };
    for (const Case& c : cases)
        EXPECT_EQ(left_release_action(c.click, c.draft, c.measure, c.section, c.ctrl), c.expected)
            << c.click << " " << c.draft << " " << c.measure << " " << c.section << " " << c.ctrl;
}

TEST(ModelSearch, ReadsTheNeighboursByDistanceInTheirOrder)
{
    const auto& offsets = model_search_offsets();
    const std::vector<std::pair<int32_t, int32_t>> first_ring = {{1, 0},  {-1, 0}, {0, 1},   {0, -1},
                                                                 {1, 1},  {-1, 1}, {-1, -1}, {1, -1}};
    for (size_t k = 0; k < first_ring.size(); ++k) {
        EXPECT_EQ(offsets[k].dx, first_ring[k].first) << k;
        EXPECT_EQ(offsets[k].dy, first_ring[k].second) << k;
        // The rings at distance 2 and 3 repeat the pattern.
        EXPECT_EQ(offsets[k + 8].dx, 2 * first_ring[k].first);
        EXPECT_EQ(offsets[k + 16].dy, 3 * first_ring[k].second);
    }
}

// A file pass as a map of drawn pixels over a white window; it records every position read.
struct FakeFilePass {
    std::map<std::pair<int32_t, int32_t>, PickPixel> drawn;
    std::vector<std::pair<int32_t, int32_t>> reads;

    PickPixel operator()(int32_t x, int32_t y)
    {
        reads.emplace_back(x, y);
        const auto it = drawn.find({x, y});
        return it == drawn.end() ? PickPixel{} : it->second;
    }
};

int32_t search(FakeFilePass& pass, int32_t x, int32_t y, int32_t model_count = 4, int32_t width = 100,
               int32_t height = 80)
{
    return find_picked_model(x, y, width, height, model_count, std::ref(pass));
}

TEST(ModelSearch, FindsAModelWithinThreePixelsOnTheLinesAndDiagonals)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::pair<int32_t, int32_t>, PickPixel>> drawn;
        int32_t expected;
        size_t reads;
    } const cases[] = {
        {"on the model", {{{50, 40}, {11, 0, 2}}}, 2, 1},
        {"one to the right", {{{51, 40}, {11, 0, 3}}}, 3, 2},
        {"three down-left", {{{47, 43}, {11, 0, 1}}}, 1, 1 + 8 + 8 + 6},
        {"two up-right", {{{52, 38}, {14, 0, 1}}}, 1, 1 + 8 + 8},
        {"a knight's move away is not searched", {{{52, 41}, {11, 0, 1}}}, -1, 25},
        {"four away is too far", {{{54, 40}, {11, 0, 1}}}, -1, 25},
        {"the nearer of two wins", {{{48, 40}, {11, 0, 1}}, {{51, 41}, {11, 0, 2}}}, 2, 1 + 5},
        {"the box of all models selects model 0", {{{50, 40}, {13, 0, 0}}}, 0, 1},
        {"a model not loaded is skipped", {{{50, 40}, {11, 0, 9}}, {{49, 40}, {11, 0, 3}}}, 3, 3},
        {"a reference line belongs to no model", {{{50, 40}, {18, 0, 2}}}, -1, 25},
    };
    for (const Case& c : cases) {
        FakeFilePass pass;
        for (const auto& [at, pixel] : c.drawn)
            pass.drawn[at] = pixel;
        EXPECT_EQ(search(pass, 50, 40), c.expected) << c.name;
        EXPECT_EQ(pass.reads.size(), c.reads) << c.name;
    }
}

TEST(ModelSearch, NeverReadsOutsideTheWindow)
{
    // Outside the 100 x 80 window a read gives black, which would be model 0: it is never made.
    struct Case {
        const char* name;
        int32_t x, y;
        size_t reads;
    } const cases[] = {
        {"top-left corner", 0, 0, 1 + 3 * 3},          // only right of and below the cursor
        {"bottom-right corner", 99, 79, 1 + 3 * 3},    // only left of and above it
        {"past the right edge", 101, 40, 2 * 3},       // the columns 98 and 99
        {"past the bottom edge", 50, 81, 2 * 3},       // the rows 78 and 79
    };
    for (const Case& c : cases) {
        FakeFilePass pass;
        EXPECT_EQ(search(pass, c.x, c.y), -1) << c.name;
        EXPECT_EQ(pass.reads.size(), c.reads) << c.name;
        for (const auto& [x, y] : pass.reads)
            EXPECT_TRUE(x >= 0 && x < 100 && y >= 0 && y < 80) << c.name << ": read " << x << ", " << y;
    }
    // Just past the right edge the model at the last column is still found.
    FakeFilePass edge;
    edge.drawn[{99, 40}] = {11, 0, 1};
    EXPECT_EQ(search(edge, 101, 40), 1);
}

TEST(DraftPickTarget, AcceptsOnlyFacetsOfTheModel)
{
    const std::vector<int32_t> facets = {12, 300};
    // The kind decides, before the facet passes run, whether they run at all.
    struct Case {
        const char* name;
        PickPixel file, a, b;
        bool facet_passes_run;
        std::optional<DraftPickTarget> expected;
    } const cases[] = {
        {"front facet", {11, 0, 1}, {0, 0, 1}, {43, 0, 0}, true, DraftPickTarget{1, 299, false}},
        {"back facet", {11, 0, 0}, {0, 0, 0}, {11, 255, 0}, true, DraftPickTarget{0, 11, true}},
        {"section segment", {14, 0, 1}, {0, 0, 0}, {7, 0, 0}, true, DraftPickTarget{1, 7, false}},
        {"box edge", {13, 0, 0}, {0, 0, 0}, {3, 0, 0}, false, std::nullopt},
        {"reference line", {18, 0, 0}, {255, 255, 255}, {255, 255, 255}, false, std::nullopt},
        {"facet past the model's end", {11, 0, 0}, {0, 0, 0}, {12, 0, 0}, true, std::nullopt},
        {"no facet in the facet passes", {11, 0, 1}, {255, 255, 255}, {255, 255, 255}, true, std::nullopt},
        {"model not loaded", {11, 0, 2}, {0, 0, 0}, {0, 0, 0}, false, std::nullopt},
        {"nothing drawn", {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draft_pick_kind_accepted(c.file, 2), c.facet_passes_run) << c.name;
        EXPECT_EQ(draft_pick_target(c.file, c.a, c.b, 2, facets), c.expected) << c.name;
    }
}

TEST(DraftMarker, BlackOnlyInsideTheBandInShading)
{
    const glm::vec3 black(0.0f), white(1.0f);
    struct Case {
        float angle;
        int32_t display_mode;
        glm::vec3 expected;
    } const cases[] = {
        {2.0f, 2, black},  {0.61f, 2, black}, {3.19f, 2, black}, {0.6f, 2, white}, {3.2f, 2, white},
        {0.5f, 2, white},  {3.5f, 2, white},  {0.0f, 2, white},  {-2.0f, 2, white}, {2.0f, 0, white},
        {2.0f, 1, white},  {2.0f, 3, white},  {NAN, 2, white},
    };
    for (const Case& c : cases)
        EXPECT_EQ(draft_marker_colour(c.angle, c.display_mode, 0, 4), c.expected)
            << c.angle << " in mode " << c.display_mode;
    // The band follows the store's limits: 1.5 to 8.0 for 0 and 10.
    EXPECT_EQ(draft_marker_colour(1.4f, 2, 0, 10), white);
    EXPECT_EQ(draft_marker_colour(7.9f, 2, 0, 10), black);
}

TEST(DraftAngleText, TwoDecimalsAndTheDegreeSign)
{
    struct Case {
        float angle;
        const char16_t* text;
    } const cases[] = {
        {2.0f, u"2.00°"},   {36.869899f, u"36.87°"}, {-0.004f, u"-0.00°"},
        {89.999f, u"90.00°"}, {-90.0f, u"-90.00°"}, {0.125f, u"0.12°"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(draft_angle_text(c.angle), c.text) << c.angle;
}

// A model read from a file that gives every facet a zero normal shows, for every facet and axis,
// the draft angle of the same model with its true normals.
TEST(DraftAngleText, AModelReadWithZeroNormalsShowsTheAnglesOfItsTrueNormals)
{
    // a wall facing -Y, leaning back by 2 degrees, and a box
    const double t = 2.0 * M_PI / 180.0;
    const glm::vec3 up = 10.0f * glm::vec3(0.0f, float(std::sin(t)), float(std::cos(t)));
    const glm::vec3 a(-5, 0, -5), b(5, 0, -5);
    std::vector<float> true_normals = stl_fixtures::box_facets(glm::vec3(3, 4, 5));
    stl_fixtures::add_facet(true_normals, {0.0f, float(-std::cos(t)), float(std::sin(t))}, a, b, b + up);
    const std::vector<float> zero_normals = stl_fixtures::with_normal(true_normals, glm::vec3(0.0f));

    stl_fixtures::TempDir dir;
    ModelSet store;
    ASSERT_TRUE(store.add_file(dir.write("true.stl", stl_fixtures::binary_stl_bytes(true_normals))));
    ASSERT_TRUE(store.add_file(dir.write("zero.stl", stl_fixtures::binary_stl_bytes(zero_normals))));
    const int32_t facets = store.model_facet_count[0];
    ASSERT_EQ(draft_angle_text(store.draft_angle_of_facet(0, facets - 1, false, 3, false)), u"2.00°");
    for (int32_t facet = 0; facet < facets; ++facet) {
        for (int32_t axis = 1; axis <= 3; ++axis) {
            for (bool flip : {false, true}) {
                EXPECT_EQ(draft_angle_text(store.draft_angle_of_facet(1, facet, flip, axis, false)),
                          draft_angle_text(store.draft_angle_of_facet(0, facet, flip, axis, false)))
                    << "facet " << facet << ", axis " << axis << ", flip " << flip;
            }
        }
    }
}

} // namespace
