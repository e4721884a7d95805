/*
 * Checks how one space-mouse sample changes the view matrix and the zoom scale. Pushes along z
 * scale s by a factor, pushes in the screen plane move the view's x and y translation in units of
 * s, and twists turn the view about a pivot three radii in front of the eye. The table test fixes
 * a view panned to (3, -2, 1) and s = 0.5, and tries each kind of sample alone. The other two
 * tests pin the order of the three turns, and check that a refused zoom still applies the rest of
 * the sample.
 */
#include "view/space_mouse_motion.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kRadius = 25.0f;

// Builds a translation-only sample: length is the Euclidean norm of (x, y, z), so push(0, 0, 500)
// has length 500, and the rotation fields keep their defaults.
SpaceMouseSample push(double x, double y, double z)
{
    SpaceMouseSample s;
    s.x = x;
    s.y = y;
    s.z = z;
    s.length = std::sqrt(x * x + y * y + z * z);
    return s;
}

// Builds a rotation-only sample; the axis is stored as given, not normalised, and the tests below
// read each unit of angle as 8e-5 radians.
SpaceMouseSample twist(double ax, double ay, double az, double angle)
{
    SpaceMouseSample s;
    s.axis_x = ax;
    s.axis_y = ay;
    s.axis_z = az;
    s.angle = angle;
    return s;
}

struct SampleCase {
    const char* name;
    SpaceMouseSample sample;
    bool moves;
    // The expected zoom_scale divided by s, so 0.95 with s = 0.5 expects 0.475.
    float zoom_factor;    // of s
    glm::vec2 pan;        // added to the view's translation, in units of s
    bool turns;
};

TEST(ApplySpaceMouseSample, Table)
{
    const SampleCase cases[] = {
        {"nothing", SpaceMouseSample{}, false, 1.0f, {0, 0}, false},
        {"push in by 500 zooms in by 5 %", push(0, 0, 500), true, 0.95f, {0, 0}, false},
        {"push in by 3000 is refused", push(0, 0, 3000), true, 1.0f, {0, 0}, false},
        {"pull out by 1000 zooms out by 20 %", push(0, 0, -1000), true, 1.2f, {0, 0}, false},
        {"push right by 100 pans by s", push(100, 0, 0), true, 1.0f, {1, 0}, false},
        {"push up by 200 pans up by 4 s", push(0, 200, 0), true, 1.0f, {0, 4}, false},
        {"a twist turns", twist(0, 1, 0, 300), true, 1.0f, {0, 0}, true},
    };
    glm::mat4 view(1.0f);
    view[3] = glm::vec4(3.0f, -2.0f, 1.0f, 1.0f);
    const float s = 0.5f;
    for (const SampleCase& c : cases) {
        const SpaceMouseMove m = apply_space_mouse_sample(view, s, kRadius, c.sample);
        EXPECT_EQ(m.moves, c.moves) << c.name;
        EXPECT_NEAR(m.zoom_scale, s * c.zoom_factor, 1e-6f) << c.name;
        if (!c.turns) {
            // Without a twist the 3×3 rotation block must stay exactly the same and the depth of
            // the translation untouched; only its x and y may move.
            EXPECT_EQ(glm::mat3(m.view), glm::mat3(view)) << c.name;
            EXPECT_NEAR(m.view[3].x - view[3].x, c.pan.x * s, 1e-5f) << c.name;
            EXPECT_NEAR(m.view[3].y - view[3].y, c.pan.y * s, 1e-5f) << c.name;
            EXPECT_EQ(m.view[3].z, view[3].z) << c.name;
        } else {
            // 300 x 8e-5 radians about Y.
            EXPECT_NEAR(m.view[0].z, -std::sin(0.024f), 1e-6f) << c.name;
        }
    }
}

TEST(ApplySpaceMouseSample, ATwistAboutSeveralAxesTurnsAboutXThenYThenZAboutThePivot)
{
    // 4000 x 8e-5 = 0.32 radians along the axis (0.6, 0.8, 0.5).
    const SpaceMouseMove m = apply_space_mouse_sample(glm::mat4(1.0f), 1.0f, kRadius, twist(0.6, 0.8, 0.5, 4000));
    const glm::mat4 identity(1.0f);
    const glm::vec3 pivot(0.0f, 0.0f, -3.0f * kRadius);
    // Translate to the pivot, turn about X by 0.32 × 0.6, then Y by 0.32 × 0.8, then Z by 0.32 ×
    // 0.5, and translate back. Each axis component scales the same angle, so the axis, of length
    // about 1.118, is not normalised first.
    const glm::mat4 expected = glm::translate(identity, pivot) * glm::rotate(identity, 0.32f * 0.6f, {1, 0, 0}) *
                               glm::rotate(identity, 0.32f * 0.8f, {0, 1, 0}) *
                               glm::rotate(identity, 0.32f * 0.5f, {0, 0, 1}) * glm::translate(identity, -pivot);
    for (int column = 0; column < 4; ++column)
        EXPECT_NEAR(glm::length(m.view[column] - expected[column]), 0.0f, 1e-4f) << column;
}

TEST(ApplySpaceMouseSample, ARefusedZoomStillTurnsAndPans)
{
    // The 3000 push in is the refused zoom of the table; the sample also carries 100 to the right
    // and a twist of 200 × 8e-5 = 0.016 radians about Z.
    SpaceMouseSample sample = push(100, 0, 3000);
    sample.axis_z = 1.0;
    sample.angle = 200.0;
    const SpaceMouseMove m = apply_space_mouse_sample(glm::mat4(1.0f), 2.0f, kRadius, sample);
    // Exact equality: a refused zoom hands back the incoming scale itself.
    EXPECT_EQ(m.zoom_scale, 2.0f);
    EXPECT_NEAR(m.view[0].y, std::sin(0.016f), 1e-6f) << "turned about the line of sight";
    EXPECT_GT(m.view[3].x, 0.0f) << "panned right";
}

} // namespace
