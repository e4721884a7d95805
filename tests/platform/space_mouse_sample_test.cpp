/*
 * Checks how sample_from_motion turns six signed deflections into a push (x, y, z and its length)
 * and a turn (unit axis and angle), and how SpaceMouseKeyboard answers for key numbers inside and
 * outside its range.
 */
#include "platform/space_mouse.h"
#include "platform/space_mouse_sample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SampleCase {
    const char* name;
    std::array<int, 6> deflections;
    SpaceMouseAxisSigns signs;
    SpaceMouseSample expected;
};

TEST(SampleFromMotion, TurnsTheDaemonsDeflectionsIntoAxisAngleAndPush)
{
    // Each sign multiplies its deflection; with the default signs the cases expect z and rz
    // negated. The angle is the length of the three turn deflections and the axis is them divided
    // by it: (-60, 80, 0) gives 100 and (-0.6, 0.8, 0). At rest the axis too is expected zero.
    // Reversed, push (-1, -2, -2) has length 3.
    const SampleCase cases[] = {
        {"at rest", {0, 0, 0, 0, 0, 0}, kDefaultAxisSigns, SpaceMouseSample{}},
        {"pushed into the screen comes towards the viewer as -z", {0, 0, 350, 0, 0, 0}, kDefaultAxisSigns,
         {0, 0, 0, 0, 0, 0, -350, 350}},
        {"pushed right and up", {30, 40, 0, 0, 0, 0}, kDefaultAxisSigns, {0, 0, 0, 0, 30, 40, 0, 50}},
        {"twisted about rz", {0, 0, 0, 0, 0, 200}, kDefaultAxisSigns, {0, 0, -1, 200, 0, 0, 0, 0}},
        {"tilted about x and y", {0, 0, 0, -60, 80, 0}, kDefaultAxisSigns, {-0.6, 0.8, 0, 100, 0, 0, 0, 0}},
        {"every sign reversed by the settings", {1, 2, 2, 0, 3, 4}, {-1, -1, -1, -1, -1, -1},
         {0, -0.6, -0.8, 5, -1, -2, -2, 3}},
    };
    for (const SampleCase& c : cases) {
        const SpaceMouseSample s = sample_from_motion(c.deflections, c.signs);
        const SpaceMouseSample& e = c.expected;
        EXPECT_DOUBLE_EQ(s.axis_x, e.axis_x) << c.name;
        EXPECT_DOUBLE_EQ(s.axis_y, e.axis_y) << c.name;
        EXPECT_DOUBLE_EQ(s.axis_z, e.axis_z) << c.name;
        EXPECT_DOUBLE_EQ(s.angle, e.angle) << c.name;
        EXPECT_DOUBLE_EQ(s.x, e.x) << c.name;
        EXPECT_DOUBLE_EQ(s.y, e.y) << c.name;
        EXPECT_DOUBLE_EQ(s.z, e.z) << c.name;
        EXPECT_DOUBLE_EQ(s.length, e.length) << c.name;
    }
}

TEST(SpaceMouseKeyboard, AnswersForAnyKeyNumber)
{
    SpaceMouseKeyboard keyboard;
    EXPECT_EQ(keyboard.keys(), 0);
    EXPECT_FALSE(keyboard.is_key_down(-1)) << "a key label that was never found";
    // Labels count from key 1: key 3 of three has none, and keys 0 and 4 lie outside.
    keyboard.set_keys(3, {"Left", "RIGHT"});
    EXPECT_EQ(keyboard.key_label(1), "Left");
    EXPECT_EQ(keyboard.key_label(2), "RIGHT");
    EXPECT_EQ(keyboard.key_label(3), "") << "a key without a label";
    EXPECT_EQ(keyboard.key_label(0), "");
    EXPECT_EQ(keyboard.key_label(4), "");
    keyboard.set_key_down(2, true);
    keyboard.set_key_down(9, true);
    EXPECT_TRUE(keyboard.is_key_down(2));
    EXPECT_FALSE(keyboard.is_key_down(1));
    EXPECT_FALSE(keyboard.is_key_down(9));
    EXPECT_FALSE(keyboard.is_key_down(-1));
    keyboard.set_keys(2, {});
    EXPECT_FALSE(keyboard.is_key_down(2)) << "a new device starts with every key released";
}

} // namespace
