// Which edge of a box carries each dimension and on which side it stands, for every height
// direction, and which boxes are dimensioned.
#include "overlays/dimension_layout.h"
#include "render/projection.h"
#include "tests/overlays/fitted_camera.h"
#include "tests/overlays/synthetic_glyphs.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

TEST(DimensionLayout, TheDecadeLengthIsAPowerOfTenNearTheLargestSize)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float size;
        float s;
    } const cases[] = {
        {0.05f, 0.1f}, {0.02f, 0.1f}, {0.1f, 1.0f},    {0.5f, 1.0f},      {1.0f, 1.0f},    {10.0f, 1.0f},
        {10.5f, 10.0f}, {100.0f, 10.0f}, {1000.0f, 100.0f}, {2.5e6f, 1e6f}, {3e38f, 1e38f},
        // No decade: a box of coincident points, and broken sizes.
        {0.0f, 1.0f}, {-4.0f, 1.0f}, {inf, 1.0f}, {-inf, 1.0f}, {std::nanf(""), 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(decade_length(c.size), c.s) << c.size;
    // The smallest sizes still end their search.
    EXPECT_GT(decade_length(std::numeric_limits<float>::denorm_min()), 0.0f);
}

// The decoding of every edge code as a table: corner A -> corner B, then the inward direction.
struct DecodeRow {
    int32_t height;
    int32_t axis;
    const char* cells[8];
};

// "0>1 +Y": corners 0 and 1, inward +Ŷ.
DecodedEdge parse_cell(const char* cell, int32_t code)
{
    DecodedEdge d{};
    d.corner_a = cell[0] - '0';
    d.corner_b = cell[2] - '0';
    d.inward_sign = cell[4] == '+' ? 1 : -1;
    d.offset_axis = cell[5] - 'X';
    d.along_sign = (code & 2) ? -1 : 1;
    return d;
}

TEST(DimensionLayout, EveryEdgeCodeDecodesToItsEdgeAndSide)
{
    constexpr int32_t X = 0, Y = 1, Z = 2;
    const DecodeRow rows[] = {
        {Z, X, {"0>1 +Y", "0>1 +Z", "5>4 +Y", "5>4 -Z", "2>3 -Y", "2>3 +Z", "7>6 -Y", "7>6 -Z"}},
        {Z, Y, {"1>3 -X", "1>3 +Z", "7>5 -X", "7>5 -Z", "0>2 +X", "0>2 +Z", "6>4 +X", "6>4 -Z"}},
        {Z, Z, {"3>7 -X", "3>7 -Y", "5>1 -X", "5>1 +Y", "2>6 +X", "2>6 -Y", "4>0 +X", "4>0 +Y"}},
        {X, Y, {"0>2 +Z", "0>2 +X", "3>1 +Z", "3>1 -X", "4>6 -Z", "4>6 +X", "7>5 -Z", "7>5 -X"}},
        {X, Z, {"2>6 -Y", "2>6 +X", "7>3 -Y", "7>3 -X", "0>4 +Y", "0>4 +X", "5>1 +Y", "5>1 -X"}},
        {X, X, {"6>7 -Y", "6>7 -Z", "3>2 -Y", "3>2 +Z", "4>5 +Y", "4>5 -Z", "1>0 +Y", "1>0 +Z"}},
        {Y, Z, {"0>4 +X", "0>4 +Y", "6>2 +X", "6>2 -Y", "1>5 -X", "1>5 +Y", "7>3 -X", "7>3 -Y"}},
        {Y, X, {"4>5 -Z", "4>5 +Y", "7>6 -Z", "7>6 -Y", "0>1 +Z", "0>1 +Y", "3>2 +Z", "3>2 -Y"}},
        {Y, Y, {"5>7 -Z", "5>7 -X", "6>4 -Z", "6>4 +X", "1>3 +Z", "1>3 -X", "2>0 +Z", "2>0 +X"}},
    };
    for (const DecodeRow& row : rows) {
        for (int32_t code = 0; code < 8; ++code) {
            EXPECT_EQ(decode_edge_code(row.height, row.axis, code), parse_cell(row.cells[code], code))
                << "height " << row.height << " axis " << row.axis << " code " << code;
        }
    }
    EXPECT_EQ(dimension_axis_order(2), (std::array<int32_t, 3>{X, Y, Z}));
    EXPECT_EQ(dimension_axis_order(0), (std::array<int32_t, 3>{Y, Z, X}));
    EXPECT_EQ(dimension_axis_order(1), (std::array<int32_t, 3>{Z, X, Y}));
}

// Screen axes from raw pixel vectors.
ScreenAxes axes_of(glm::vec2 x, glm::vec2 y, glm::vec2 z)
{
    ScreenAxes a{};
    a.vector = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        a.squared_length[k] = a.vector[k].x * a.vector[k].x + a.vector[k].y * a.vector[k].y;
        const float l = std::sqrt(a.squared_length[k]);
        a.unit[k] = l == 0.0f ? glm::vec2(0.0f) : a.vector[k] / l;
    }
    return a;
}

TEST(DimensionLayout, TheTestsOfAHeightDirectionSetTheBitsOfTheCode)
{
    struct Case {
        const char* name;
        int32_t height;
        ScreenAxes axes;
        int32_t codes[3]; // X, Y, Z
    } const cases[] = {
        // X right and down, Y right and up, Z up: p from Ŷy, q from Ẑy, o when |dY| < |dZ|.
        {"height Z, front right above", 2, axes_of({30, 10}, {20, -15}, {0, -40}), {1, 1, 0}},
        {"height Z, looking down Z", 2, axes_of({30, 0}, {0, -30}, {0, 0}), {0, 0, 0}},
        {"height Z, seen from below", 2, axes_of({30, -10}, {-20, -15}, {0, 40}), {3, 7, 4}},
        // A component of exactly 0 sets no bit; equal lengths stand the dimension off along P.
        {"height Z, from the front", 2, axes_of({30, 0}, {0, 0}, {0, -30}), {1, 0, 0}},
        {"height Z, |dY| = |dZ|", 2, axes_of({30, 10}, {-30, 40}, {0, -50}), {4, 1, 3}},
        {"height X", 0, axes_of({0, -40}, {30, 10}, {20, -15}), {0, 1, 1}},
        {"height Y", 1, axes_of({20, -15}, {0, -40}, {30, 10}), {1, 0, 1}},
    };
    for (const Case& c : cases)
        for (int32_t axis = 0; axis < 3; ++axis)
            EXPECT_EQ(automatic_edge_code(c.height, axis, c.axes), c.codes[axis]) << c.name << " axis " << axis;
}

constexpr float kWidth = 800.0f;
constexpr float kHeight = 600.0f;

// The camera a fit makes in the test's window for models of this largest size around the origin,
// turned by view.
CameraMatrices fitted(float size, const glm::mat4& view)
{
    return fitted_camera(static_cast<int32_t>(kWidth), static_cast<int32_t>(kHeight), size, view);
}

// Z up on the screen, then turned so +X comes towards the viewer's right and seen from above.
glm::mat4 front_right_above()
{
    glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(25.0f), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(-90.0f), glm::vec3(1, 0, 0));
    return glm::rotate(m, glm::radians(-35.0f), glm::vec3(0, 0, 1));
}

std::unique_ptr<ModelSet> store_of_boxes(std::initializer_list<std::pair<glm::vec3, glm::vec3>> boxes, int32_t selected)
{
    auto models = std::make_unique<ModelSet>();
    models->model_count = static_cast<int32_t>(boxes.size());
    models->selected_model = selected;
    glm::vec3 lo(1e30f), hi(-1e30f);
    int32_t i = 0;
    for (const auto& [min, max] : boxes) {
        models->model_box_min[i] = min;
        models->model_box_max[i] = max;
        models->model_box_size[i] = max - min;
        lo = glm::min(lo, min);
        hi = glm::max(hi, max);
        ++i;
    }
    models->union_box.min = lo;
    models->union_box.max = hi;
    models->union_box.size = hi - lo;
    return models;
}

struct Layout {
    DimensionSettings settings;
    DimensionArrays arrays;
};

Layout lay_out(const ModelSet& models, DimensionSettings settings, const glm::mat4& view, float fit_size = 40.0f)
{
    static const auto glyphs = synthetic_glyphs();
    fill_dimension_label_lengths(models, settings.dimension_label_lengths);
    DimensionArrays arrays = make_dimension_arrays(settings.dimension_label_lengths);
    const DimensionView v{fitted(fit_size, view), DimensionStyle{50.0f, kWidth, kHeight, glyphs}};
    project_dimension_boxes(models, settings, v, arrays);
    return {settings, std::move(arrays)};
}

bool dimension_drawn(const DimensionArrays& arrays, int32_t j)
{
    for (int32_t f = 0; f < kDimensionLineFloats; ++f)
        if (arrays.line[static_cast<size_t>(j * kDimensionLineFloats + f)] != 0.0f)
            return true;
    return false;
}

DimensionSettings only(uint8_t all, uint8_t selected, uint8_t each)
{
    DimensionSettings s;
    s.dimension_all = all;
    s.dimension_selected = selected;
    s.dimension_each = each;
    return s;
}

TEST(DimensionLayout, FromTheFrontRightAndAboveTheDimensionsRunAlongTheLowestEdges)
{
    auto models = store_of_boxes({{{-10, -5, 0}, {10, 5, 8}}}, 0);
    const Layout layout = lay_out(*models, only(0, 1, 0), front_right_above());
    const ScreenAxes axes = screen_axes(fitted(40.0f, front_right_above()), 1.0f, kWidth, kHeight);
    ASSERT_GT(axes.unit[0].y, 0.0f) << "+X points down the screen";
    ASSERT_LT(axes.unit[1].y, 0.0f) << "+Y points up";
    ASSERT_LT(axes.unit[2].y, 0.0f) << "+Z points up";
    // X on the edge at y min, z min; Y at x max, z min; Z at x max, y max.
    const int32_t corners[3][2] = {{0, 1}, {1, 3}, {3, 7}};
    for (int32_t axis = 0; axis < 3; ++axis) {
        const int32_t code = layout.settings.dimension_edge_code[axis];
        EXPECT_LE(code, 1) << "axis " << axis;
        const DecodedEdge edge = decode_edge_code(2, axis, code);
        EXPECT_EQ(edge.corner_a, corners[axis][0]) << "axis " << axis;
        EXPECT_EQ(edge.corner_b, corners[axis][1]) << "axis " << axis;
        EXPECT_TRUE(dimension_drawn(layout.arrays, 3 + axis)) << "axis " << axis;
    }
}

TEST(DimensionLayout, LookingDownTheHeightAxisItsDimensionIsSkipped)
{
    auto models = store_of_boxes({{{-10, -5, 0}, {10, 5, 8}}}, 0);
    const Layout layout = lay_out(*models, only(0, 1, 0), glm::mat4(1.0f));
    EXPECT_EQ(layout.settings.dimension_edge_code[0], 0);
    EXPECT_EQ(layout.settings.dimension_edge_code[1], 0);
    EXPECT_TRUE(dimension_drawn(layout.arrays, 3));
    EXPECT_TRUE(dimension_drawn(layout.arrays, 4));
    EXPECT_FALSE(dimension_drawn(layout.arrays, 5)) << "the Z edges project to points";
    // The X dimension stands below the box on the screen: its line lower than the box's bottom edge.
    const float box_bottom = project_to_window(fitted(40.0f, glm::mat4(1.0f)), {0, -5, 0}, kWidth, kHeight).y;
    const float line_y = (layout.arrays.line[3 * kDimensionLineFloats + 9] + 1.0f) * kHeight / 2.0f;
    EXPECT_NEAR(line_y - box_bottom, 42.0f, 1e-3);
}

TEST(DimensionLayout, AFixedLayoutKeepsItsEdgesAsTheViewTurns)
{
    auto models = store_of_boxes({{{-10, -5, 0}, {10, 5, 8}}}, 0);
    DimensionSettings fixed = only(0, 1, 0);
    fixed.dimension_fixed = 1;
    fixed.dimension_edge_code[0] = 6;
    fixed.dimension_edge_code[1] = 9; // no such code: Y gets no dimension
    fixed.dimension_edge_code[2] = 3;
    for (const glm::mat4& view : {glm::mat4(1.0f), front_right_above()}) {
        const Layout layout = lay_out(*models, fixed, view);
        EXPECT_EQ(layout.settings.dimension_edge_code[0], 6);
        EXPECT_EQ(layout.settings.dimension_edge_code[1], 9);
        EXPECT_EQ(layout.settings.dimension_edge_code[2], 3);
        EXPECT_FALSE(dimension_drawn(layout.arrays, 4));
    }
    // Seen turned, the stored X edge is still the one from corner 7 to corner 6.
    const Layout turned = lay_out(*models, fixed, front_right_above());
    const CameraMatrices camera = fitted(40.0f, front_right_above());
    const WindowPoint a = project_to_window(camera, {10, 5, 8}, kWidth, kHeight);
    const WindowPoint b = project_to_window(camera, {-10, 5, 8}, kWidth, kHeight);
    const ScreenAxes axes = screen_axes(camera, 10.0f, kWidth, kHeight);
    // Code 6: inward -Ŷ, so the extension line starts 2 pixels beyond the edge along +Ŷ.
    const float start_x = (turned.arrays.line[3 * kDimensionLineFloats] + 1.0f) * kWidth / 2.0f;
    const float start_y = (turned.arrays.line[3 * kDimensionLineFloats + 1] + 1.0f) * kHeight / 2.0f;
    EXPECT_NEAR(start_x, a.x + 2.0f * axes.unit[1].x, 1e-2);
    EXPECT_NEAR(start_y, a.y + 2.0f * axes.unit[1].y, 1e-2);
    const float end_x = (turned.arrays.line[3 * kDimensionLineFloats + 4] + 1.0f) * kWidth / 2.0f;
    EXPECT_NEAR(end_x, b.x + 2.0f * axes.unit[1].x, 1e-2);
}

TEST(DimensionLayout, TheFirstSetSwitchChoosesTheBoxes)
{
    auto models = store_of_boxes({{{0, 0, 0}, {5, 6, 7}}, {{10, 0, 0}, {15, 6, 7}}, {{20, 0, 0}, {25, 9, 4}}}, 1);
    struct Case {
        const char* name;
        DimensionSettings settings;
        int32_t selected;
        std::vector<int32_t> boxes; // boxes whose X dimension is drawn
    } const cases[] = {
        {"all wins", only(1, 1, 1), 1, {0}},
        {"selected wins over each", only(0, 1, 1), 1, {1}},
        {"selected without a selection", only(0, 1, 0), -1, {}},
        {"each model", only(0, 0, 1), 1, {2, 3, 4}},
        {"none", only(0, 0, 0), 1, {}},
    };
    for (const Case& c : cases) {
        models->selected_model = c.selected;
        const Layout layout = lay_out(*models, c.settings, front_right_above());
        for (int32_t box = 0; box < 5; ++box) {
            const bool expected = std::find(c.boxes.begin(), c.boxes.end(), box) != c.boxes.end();
            EXPECT_EQ(dimension_drawn(layout.arrays, 3 * box), expected) << c.name << " box " << box;
        }
    }
}

TEST(DimensionLayout, AnUnknownHeightDirectionLaysOutNothing)
{
    auto models = store_of_boxes({{{0, 0, 0}, {5, 6, 7}}}, 0);
    DimensionSettings settings = only(1, 0, 0);
    settings.height_direction = 3;
    const Layout layout = lay_out(*models, settings, front_right_above());
    for (int32_t j = 0; j < 9; ++j)
        EXPECT_FALSE(dimension_drawn(layout.arrays, j));
}

TEST(DimensionLayout, ABoxOfCoincidentPointsIsLaidOutWithoutHanging)
{
    // A model without facets is a box of size 0 at the origin, selected as it loads.
    auto models = store_of_boxes({{{0, 0, 0}, {0, 0, 0}}}, 0);
    const Layout layout = lay_out(*models, only(0, 1, 0), front_right_above());
    for (int32_t j = 0; j < 9; ++j)
        EXPECT_FALSE(dimension_drawn(layout.arrays, j));
    EXPECT_EQ(layout.settings.dimension_label_lengths[3], 8) << "\" 0.00000\"";
}

TEST(DimensionLayout, LabelLengthsComeThreePerBoxAndZeroWithoutASelection)
{
    auto models = store_of_boxes({{{0, 0, 0}, {5, 60, 12345}}, {{0, 0, 0}, {0.5f, 1, 2}}}, -1);
    std::vector<int32_t> lengths;
    fill_dimension_label_lengths(*models, lengths);
    EXPECT_EQ(lengths, (std::vector<int32_t>{8, 8, 12, 0, 0, 0, 8, 8, 12, 9, 8, 8}));
    models->selected_model = 1;
    fill_dimension_label_lengths(*models, lengths);
    EXPECT_EQ(lengths, (std::vector<int32_t>{8, 8, 12, 9, 8, 8, 8, 8, 12, 9, 8, 8}));
}

} // namespace
