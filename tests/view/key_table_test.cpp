/*
 * Checks key_action's mapping from virtual key codes to navigation actions, and key_turn's view
 * matrices built from a turn action and a scene radius. The main-keyboard digit and its keypad
 * twin give the same action, and unlisted keys give none. The turn tests move a point through the
 * matrix and compare its offset from the pivot, then compose turns that should cancel to the
 * identity. A last test multiplies zoom factors as a caller would.
 */
#include "view/key_table.h"

#include "view/navigation_maths.h"

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Scene radius passed to key_turn; the helper below places the pivot at z = −3 × this value.
constexpr float kRadius = 40.0f;

struct KeyCase {
    int32_t virtual_key;
    KeyActionKind kind;
    int32_t fit;
};

TEST(KeyAction, KnowsTheTableKeysOnTheMainKeyboardAndTheKeypad)
{
    const KeyCase cases[] = {
        {27, KeyActionKind::escape, 0},     {36, KeyActionKind::fit, 1},        {70, KeyActionKind::fit, 1},
        {38, KeyActionKind::zoom, 0},       {40, KeyActionKind::zoom, 0},       {48, KeyActionKind::front_view, 0},
        {96, KeyActionKind::front_view, 0}, {50, KeyActionKind::turn, 0},       {98, KeyActionKind::turn, 0},
        {52, KeyActionKind::turn, 0},       {100, KeyActionKind::turn, 0},      {53, KeyActionKind::turn, 0},
        {101, KeyActionKind::turn, 0},      {54, KeyActionKind::turn, 0},       {102, KeyActionKind::turn, 0},
        {56, KeyActionKind::turn, 0},       {104, KeyActionKind::turn, 0},
        // Not in the table: the other digits, arrows left and right, letters.
        {49, KeyActionKind::none, 0},       {51, KeyActionKind::none, 0},       {55, KeyActionKind::none, 0},
        {57, KeyActionKind::none, 0},       {97, KeyActionKind::none, 0},       {37, KeyActionKind::none, 0},
        {39, KeyActionKind::none, 0},       {71, KeyActionKind::none, 0},       {0, KeyActionKind::none, 0},
    };
    for (const KeyCase& c : cases) {
        const KeyAction action = key_action(c.virtual_key);
        EXPECT_EQ(action.kind, c.kind) << c.virtual_key;
        EXPECT_EQ(action.fit, c.fit) << c.virtual_key;
    }
    EXPECT_EQ(key_action(38).zoom_factor, 1.3f) << "Up zooms out";
    EXPECT_EQ(key_action(40).zoom_factor, 0.7f) << "Down zooms in";
}

// Transforms p and the pivot at (0, 0, −3r) by the view and subtracts, giving p's offset from the
// pivot in view space.
glm::vec3 screen_direction_of(const glm::mat4& view, const glm::vec3& p)
{
    return glm::vec3(view * glm::vec4(p, 1.0f)) - glm::vec3(view * glm::vec4(0.0f, 0.0f, -3.0f * kRadius, 1.0f));
}

TEST(KeyTurn, TurnsByFortyFiveDegreesTheWayTheKeysPoint)
{
    // The near side of the scene: a point in front of the pivot.
    const glm::vec3 near(0.0f, 0.0f, -2.0f * kRadius);
    // The near point sits r in front of the pivot, so a 45° turn moves it to r·√½ sideways and
    // r·√½ towards the viewer, about 28.28 each for r = 40.
    const float step = kRadius * std::sqrt(0.5f);
    struct Case {
        int32_t key;
        glm::vec3 moved; // where the near point goes relative to the pivot
    } cases[] = {
        {54, {step, 0, step}},  // 6: to the right
        {52, {-step, 0, step}}, // 4: to the left
        {56, {0, step, step}},  // 8: up
        {50, {0, -step, step}}, // 2: down
    };
    for (const Case& c : cases) {
        const glm::vec3 d = screen_direction_of(key_turn(key_action(c.key), kRadius), near);
        EXPECT_NEAR(glm::length(d - c.moved), 0.0f, 1e-4f) << c.key;
    }
    // 5 turns counter-clockwise on the screen: X towards Y.
    const glm::mat4 five = key_turn(key_action(53), kRadius);
    // Column 0 is the image of X; a y component of sin 45° means X has turned towards Y.
    EXPECT_NEAR(five[0].y, std::sqrt(0.5f), 1e-6f);
}

TEST(KeyTurn, FourThenSixAndEightFivesComeBackToTheStart)
{
    const glm::mat4 four_six = key_turn(key_action(54), kRadius) * key_turn(key_action(52), kRadius);
    glm::mat4 eight_fives(1.0f);
    for (int i = 0; i < 8; ++i) {
        // Eight 45° turns make 360°, so the product should be the identity.
        eight_fives = key_turn(key_action(101), kRadius) * eight_fives;
    }
    for (const glm::mat4& m : {four_six, eight_fives}) {
        for (int c = 0; c < 4; ++c) {
            // The fourth column holds the translation, whose size grows with the radius, so its
            // tolerance is scaled by it.
            EXPECT_NEAR(glm::length(m[c] - glm::mat4(1.0f)[c]), 0.0f, 2e-5f * (c == 3 ? kRadius : 1.0f));
        }
    }
}

TEST(KeyAction, UpThenDownLeavesTheZoomAtNinetyOnePercent)
{
    // A factor of 1.3 then 0.7 multiplies the scale by 0.91, so 2 becomes 1.82 rather than
    // returning to 2.
    float s = 2.0f;
    s *= key_action(38).zoom_factor;
    s *= key_action(40).zoom_factor;
    EXPECT_NEAR(s, 2.0f * 0.91f, 1e-6f);
}

} // namespace
