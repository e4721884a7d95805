#include "view/section_drag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct StepCase {
    const char* name;
    glm::vec2 axis_vector; // screen vector of the normal axis, pixels
    float decade;
    float step_x;
    float step_y;
};

class SectionStepTable : public testing::TestWithParam<StepCase> {};

TEST_P(SectionStepTable, MovesAlongTheLongerScreenDirectionOfTheNormalAxis)
{
    const StepCase& c = GetParam();
    const std::array<float, 2> steps = section_drag_steps(c.axis_vector, c.decade);
    EXPECT_FLOAT_EQ(steps[0], c.step_x) << c.name;
    EXPECT_FLOAT_EQ(steps[1], c.step_y) << c.name;
    // One pixel along the chosen direction moves the plane by what one pixel of the axis is.
    if (steps[0] != 0.0f) {
        EXPECT_FLOAT_EQ(steps[0] * c.axis_vector.x, c.decade) << c.name;
    }
    if (steps[1] != 0.0f) {
        EXPECT_FLOAT_EQ(steps[1] * c.axis_vector.y, c.decade) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, SectionStepTable,
    testing::Values(StepCase{"end-on", {0, 0}, 100.0f, 0.0f, 0.0f},
                    StepCase{"vertical", {0, 50}, 100.0f, 0.0f, 2.0f},
                    StepCase{"up the screen", {0, -25}, 10.0f, 0.0f, -0.4f},
                    StepCase{"horizontal", {40, 0}, 100.0f, 2.5f, 0.0f},
                    StepCase{"longer down", {30, -40}, 100.0f, 0.0f, -2.5f},
                    StepCase{"longer across", {-30, 20}, 1.0f, -1.0f / 30.0f, 0.0f},
                    StepCase{"diagonal", {20, 20}, 0.1f, 0.005f, 0.0f}),
    [](const testing::TestParamInfo<StepCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ' || ch == '-')
                ch = '_';
        return name;
    });

struct DragCase {
    float position;
    int32_t dx;
    int32_t dy;
    float expected;
};

TEST(DraggedSectionPosition, MovesByTheStepsAndStopsAtTheBoxFaces)
{
    const std::array<float, 2> steps = {0.0f, -2.5f};
    const float low = -20.0f;
    const float high = 35.0f;
    const DragCase cases[] = {
        {0.0f, 100, 4, -10.0f},  // x does not move it
        {0.0f, 0, -6, 15.0f},    // up the screen
        {30.0f, 0, -10, high},   // beyond the top face
        {-15.0f, 0, 300, low},   // beyond the bottom face
        {high, 0, 0, high},      // at the face
        {50.0f, 0, 0, high},     // outside before the drag
    };
    for (const DragCase& c : cases) {
        EXPECT_FLOAT_EQ(dragged_section_position(c.position, c.dx, c.dy, steps, low, high), c.expected)
            << c.position << " by " << c.dx << ", " << c.dy;
    }
}

} // namespace
