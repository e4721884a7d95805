// The boxes of all models, of the selected model and of each model, in the display colour and as
// the colour ids of the three picking passes.
#include "overlays/bounding_boxes.h"
#include "view/measure_picks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// 160 out of 255 in each channel; this display colour is passed to every call, and the pick
// policies colour the boxes otherwise.
const glm::vec3 kGrey(160 / 255.0f, 160 / 255.0f, 160 / 255.0f);

// A store whose models are boxes from (i, 2i, 3i) to (i + 1, 2i + 2, 3i + 3) around a total box.
std::unique_ptr<ModelSet> store_of(int32_t count, int32_t selected)
{
    // Box i is one unit wide in x, two in y and three in z, shifted by (i, 2i, 3i), so each
    // model's box is distinct and predictable. The total box is fixed and does not follow the
    // models.
    auto models = std::make_unique<ModelSet>();
    models->model_count = count;
    models->selected_model = selected;
    models->total_box.min = glm::vec3(-1, -2, -3);
    models->total_box.max = glm::vec3(500, 1100, 1600);
    for (int32_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i);
        models->model_box_min[i] = glm::vec3(f, 2 * f, 3 * f);
        models->model_box_max[i] = glm::vec3(f + 1, 2 * f + 2, 3 * f + 3);
    }
    return models;
}

// Boxes lie back to back, kBoxFloats each: box 0 is the total box, box 1 the selected model's and
// box 2 + i model i's, as the tests below check.
const float* box_at(const std::vector<float>& array, int32_t box) { return &array[static_cast<size_t>(box) * kBoxFloats]; }

glm::vec3 position(const float* box, int32_t vertex)
{
    // Each vertex is six floats, position then colour.
    return glm::vec3(box[6 * vertex], box[6 * vertex + 1], box[6 * vertex + 2]);
}

glm::vec3 colour(const float* box, int32_t vertex)
{
    return glm::vec3(box[6 * vertex + 3], box[6 * vertex + 4], box[6 * vertex + 5]);
}

// Edges are stored four per axis, X then Y then Z, each from its minimum end. Ids do not follow
// storage order: the second stored edge, at y max and z min, has id 2.
TEST(BoundingBoxes, TwelveEdgesFromTheirMinimumEndsGroupedByAxisWithTheirIds)
{
    struct Edge {
        glm::vec3 from, to;
        int32_t id;
    };
    // The box (1, 2, 3) to (4, 5, 6), edge by edge in storage order.
    const Edge expected[kEdgesPerBox] = {
        {{1, 2, 3}, {4, 2, 3}, 0},  {{1, 5, 3}, {4, 5, 3}, 2},  {{1, 2, 6}, {4, 2, 6}, 1},  {{1, 5, 6}, {4, 5, 6}, 3},
        {{1, 2, 3}, {1, 5, 3}, 4},  {{4, 2, 3}, {4, 5, 3}, 6},  {{1, 2, 6}, {1, 5, 6}, 5},  {{4, 2, 6}, {4, 5, 6}, 7},
        {{1, 2, 3}, {1, 2, 6}, 8},  {{1, 5, 3}, {1, 5, 6}, 9},  {{4, 2, 3}, {4, 2, 6}, 10}, {{4, 5, 3}, {4, 5, 6}, 11},
    };
    auto models = store_of(1, 0);
    models->model_box_min[0] = glm::vec3(1, 2, 3);
    models->model_box_max[0] = glm::vec3(4, 5, 6);
    const std::vector<float> facet_b = bounding_box_array(*models, BoxColourPolicy::pick_facet_B, kGrey);
    // Box 2 is model 0's. In the pick_facet_B array each edge's red is its id over 255, and green
    // and blue are 0.
    const float* box = box_at(facet_b, 2);
    for (int32_t e = 0; e < kEdgesPerBox; ++e) {
        EXPECT_EQ(position(box, 2 * e), expected[e].from) << "edge " << e;
        EXPECT_EQ(position(box, 2 * e + 1), expected[e].to) << "edge " << e;
        EXPECT_EQ(kBoxEdges[e].id, expected[e].id) << "edge " << e;
        for (int32_t end = 0; end < 2; ++end)
            EXPECT_EQ(colour(box, 2 * e + end), glm::vec3(static_cast<float>(expected[e].id) / 255.0f, 0, 0));
    }
}

TEST(BoundingBoxes, EachEdgeIdJoinsTheCornersTheMeasurementPicksSnapTo)
{
    // The measurement picks' table of the corners an edge id joins (corner bits x 1, y 2, z 4).
    const auto& corners_of_id = kBoxEdgeCorners;
    const glm::vec3 min(-1, -2, -3), max(7, 8, 9);
    // Bit 1 picks max x, bit 2 max y and bit 4 max z, so corner 5 is (7, -2, 9).
    auto corner = [&](int32_t c) {
        return glm::vec3((c & 1) ? max.x : min.x, (c & 2) ? max.y : min.y, (c & 4) ? max.z : min.z);
    };
    // With no selection box 1 is empty, but box 2 is still model 0.
    auto models = store_of(1, -1);
    models->model_box_min[0] = min;
    models->model_box_max[0] = max;
    const std::vector<float> facet_b = bounding_box_array(*models, BoxColourPolicy::pick_facet_B, kGrey);
    const float* box = box_at(facet_b, 2);
    for (int32_t e = 0; e < kEdgesPerBox; ++e) {
        // The id a pick reads off the edge's pixels.
        const int32_t id = static_cast<int32_t>(std::lround(colour(box, 2 * e).r * 255.0f));
        EXPECT_EQ(position(box, 2 * e), corner(corners_of_id[id].start)) << "stored edge " << e << ", id " << id;
        EXPECT_EQ(position(box, 2 * e + 1), corner(corners_of_id[id].end)) << "stored edge " << e << ", id " << id;
    }
}

TEST(BoundingBoxes, TheFourVariantsShareEveryPositionAndDifferOnlyInColour)
{
    auto models = store_of(7, 4);
    const BoxColourPolicy policies[] = {BoxColourPolicy::display, BoxColourPolicy::pick_file,
                                        BoxColourPolicy::pick_facet_A, BoxColourPolicy::pick_facet_B};
    const std::vector<float> display = bounding_box_array(*models, BoxColourPolicy::display, kGrey);
    ASSERT_EQ(display.size(), static_cast<size_t>(kBoxArrayFloats));
    // 296064 bytes are 74016 floats. At 12 edges x 2 vertices x 6 floats = 144 floats a box, that
    // is 514 boxes: the total box, the selection and 512 models.
    EXPECT_EQ(display.size() * sizeof(float), 296064u);
    for (const BoxColourPolicy policy : policies) {
        const std::vector<float> variant = bounding_box_array(*models, policy, kGrey);
        ASSERT_EQ(variant.size(), display.size());
        // Only the first three floats of each vertex, its position, are compared; the colours may
        // differ.
        for (size_t v = 0; v < display.size() / 6; ++v)
            for (size_t c = 0; c < 3; ++c)
                ASSERT_EQ(variant[6 * v + c], display[6 * v + c]) << "vertex " << v;
    }
    // Boxes 0 to 8 are the total box, the selection and the seven models, all in grey.
    for (int32_t box = 0; box < 9; ++box)
        for (int32_t v = 0; v < kBoxVertices; ++v)
            EXPECT_EQ(colour(box_at(display, box), v), kGrey) << "box " << box;
    // The selected model's box is box 1; the models' boxes follow from box 2, the rest is zero.
    EXPECT_EQ(position(box_at(display, 1), 0), glm::vec3(4, 8, 12));
    // Box 8 is model 6; vertex 23, the far end of the last Z edge, is its maximum (7, 14, 21).
    EXPECT_EQ(position(box_at(display, 8), 23), glm::vec3(7, 14, 21));
    EXPECT_EQ(position(box_at(display, 0), 0), glm::vec3(-1, -2, -3));
    // From box 9 on, the slots of models that are not loaded stay zero.
    for (size_t f = 9 * kBoxFloats; f < display.size(); ++f)
        ASSERT_EQ(display[f], 0.0f) << "float " << f;
}

TEST(BoundingBoxes, FileColoursCarryTheModelIndexInGreenAndBlue)
{
    // 512 models fill every model slot, so box 513 is the last box of the array.
    auto models = store_of(512, 300);
    const std::vector<float> file = bounding_box_array(*models, BoxColourPolicy::pick_file, kGrey);
    const std::vector<float> facet_a = bounding_box_array(*models, BoxColourPolicy::pick_facet_A, kGrey);
    // Green and blue carry the model index as high and low byte: 300 is 1 x 256 + 44 and 511 is 1
    // x 256 + 255. Red is 13 in every case.
    struct Case {
        int32_t box;
        glm::vec3 expected;
    } const cases[] = {
        {0, glm::vec3(13, 0, 0) / 255.0f},   // all models: index 0, as model 0's own box
        {1, glm::vec3(13, 1, 44) / 255.0f},  // the selected model 300
        {2, glm::vec3(13, 0, 0) / 255.0f},   // model 0
        {302, glm::vec3(13, 1, 44) / 255.0f}, // model 300
        {513, glm::vec3(13, 1, 255) / 255.0f}, // model 511, the last box of the array
    };
    for (const Case& c : cases) {
        for (int32_t v = 0; v < kBoxVertices; ++v) {
            EXPECT_EQ(colour(box_at(file, c.box), v), c.expected) << "box " << c.box;
            // The pick_facet_A variant leaves these boxes black.
            EXPECT_EQ(colour(box_at(facet_a, c.box), v), glm::vec3(0.0f)) << "box " << c.box;
        }
    }
}

TEST(BoundingBoxes, WithoutModelsOrSelectionTheirBoxesStayZero)
{
    struct Case {
        const char* name;
        int32_t count;
        int32_t selected;
        int32_t first_zero_box; // boxes from here on are all zero, box 1 aside
        bool box1_zero;
    } const cases[] = {
        {"empty store", 0, -1, 0, true},
        {"empty store with a stale selection", 0, 3, 0, true},
        {"no selection", 3, -1, 5, true},
        {"a selection past the loaded models", 3, 3, 5, true},
        {"a selection", 3, 2, 5, false},
    };
    for (const Case& c : cases) {
        auto models = store_of(c.count, c.selected);
        for (const BoxColourPolicy policy : {BoxColourPolicy::display, BoxColourPolicy::pick_file}) {
            const std::vector<float> array = bounding_box_array(*models, policy, kGrey);
            // Box 1 holds data only when the selection names a loaded model; both -1 and a
            // selection of 3 among 3 models leave it zero.
            bool box1_zero = true;
            for (int32_t f = 0; f < kBoxFloats; ++f)
                box1_zero = box1_zero && box_at(array, 1)[f] == 0.0f;
            EXPECT_EQ(box1_zero, c.box1_zero) << c.name;
            // Boxes 0 and 1 are checked on their own, so the scan starts no lower than box 2. With
            // 3 models, boxes 2 to 4 hold them and the boxes from 5 on are zero.
            for (size_t f = static_cast<size_t>(std::max(c.first_zero_box, 2)) * kBoxFloats; f < array.size(); ++f)
                ASSERT_EQ(array[f], 0.0f) << c.name << " float " << f;
            // With no models even box 0, the total box, is zero, although store_of gives the store
            // a non-zero total box.
            if (c.count == 0) {
                for (int32_t f = 0; f < kBoxFloats; ++f)
                    ASSERT_EQ(box_at(array, 0)[f], 0.0f) << c.name;
            }
        }
    }
}

} // namespace
