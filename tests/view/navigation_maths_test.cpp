/*
 * Checks the navigation maths against fixed expectations, without a view or a host. Every turn the
 * view can make, whether from a mouse drag, a key passed through key_action and key_turn, or a 3D
 * mouse sample, is applied to the pivot 3R in front of the eye and must leave it in place for
 * radii from 0.01 to 20000. The orthographic projection is checked at a window corner. The
 * re-centring is checked by projecting the clicked point back to the window's middle, and the axis
 * helpers by the pixels and depths they give after known key turns. decade_length is run over a
 * table that includes zero, negative, infinite and NaN edges.
 */
#include "view/navigation_maths.h"

#include "view/key_table.h"
#include "view/space_mouse_motion.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

// w = 1, so the translation column applies.
glm::vec3 apply(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

TEST(Rotations, TurnTheAxesCounterClockwiseForColumnVectors)
{
    // Sine 1 and cosine 0 make each rotation a quarter turn, and the results are exact, so
    // EXPECT_EQ is enough.
    const float s = 1.0f;
    const float c = 0.0f;
    // A quarter turn: X turns Y into Z, Y turns Z into X, Z turns X into Y.
    EXPECT_EQ(rotation_x(s, c) * glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    EXPECT_EQ(rotation_y(s, c) * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
    EXPECT_EQ(rotation_z(s, c) * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
}

// Every turn of the view, by mouse, key or 3D mouse, leaves the pivot 3R in front of the eye where
// it is, for small and large radii.
TEST(TurnAboutPivot, EveryTurnKeepsThePivotFixed)
{
    // The tolerance is 3e-6 times R, because the translations in a turn about a pivot 3R away grow
    // with R.
    for (const float radius : {0.01f, 1.0f, 150.0f, 20000.0f}) {
        const glm::vec3 pivot(0.0f, 0.0f, -3.0f * radius);
        std::vector<std::pair<std::string, glm::mat4>> turns = {
            {"drag right", mouse_drag_turn(37, 0, kWidth, kHeight, radius)},
            {"drag down", mouse_drag_turn(0, -11, kWidth, kHeight, radius)},
            {"drag across", mouse_drag_turn(-250, 133, kWidth, kHeight, radius)},
        };
        // Each key code goes through key_action to key_turn, at the same radius as the drags.
        for (const int32_t key : {50, 52, 53, 54, 56, 98, 100, 101, 102, 104}) {
            turns.push_back({"key " + std::to_string(key), key_turn(key_action(key), radius)});
        }
        SpaceMouseSample sample;
        // (0.6, -0.48, 0.64) is a unit axis: 0.36 + 0.2304 + 0.4096 = 1.
        sample.axis_x = 0.6;
        sample.axis_y = -0.48;
        sample.axis_z = 0.64;
        sample.angle = 350.0;
        turns.push_back({"3D mouse", apply_space_mouse_sample(glm::mat4(1.0f), 1.0f, radius, sample).view});
        for (const auto& [name, turn] : turns) {
            const glm::vec3 moved = apply(turn, pivot);
            EXPECT_NEAR(glm::length(moved - pivot), 0.0f, 3e-6f * radius) << name << " R " << radius;
        }
    }
}

TEST(TurnAboutPivot, ADragAcrossTheWholeWindowTurnsTwice)
{
    // A horizontal drag turns about Y only, so [0][0] and [2][2] hold the cosine of the angle.
    const glm::mat4 full = mouse_drag_turn(kWidth, 0, kWidth, kHeight, 1.0f);
    const glm::mat4 half = mouse_drag_turn(kWidth / 4, 0, kWidth, kHeight, 1.0f);
    // 720 degrees ends where it began; a quarter of the width is 180 degrees about Y.
    EXPECT_NEAR(full[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR(half[0][0], -1.0f, 1e-5f);
    EXPECT_NEAR(half[2][2], -1.0f, 1e-5f);
}

struct DecadeCase {
    float largest_edge;
    float decade;
};

class DecadeTable : public testing::TestWithParam<DecadeCase> {};

TEST_P(DecadeTable, IsThePowerOfTenBelowTheLargestEdge)
{
    // The listed cases pin the edges. 100 gives 10, so an edge equal to a power of ten drops one
    // decade, while 1 and 0.1 both give 1 and 0.05 gives 0.1.
    EXPECT_EQ(decade_length(GetParam().largest_edge), GetParam().decade) << GetParam().largest_edge;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, DecadeTable,
    testing::Values(DecadeCase{150.0f, 100.0f}, DecadeCase{100.0f, 10.0f}, DecadeCase{10.0f, 1.0f},
                    DecadeCase{5.0f, 1.0f}, DecadeCase{1.0f, 1.0f}, DecadeCase{0.05f, 0.1f}, DecadeCase{0.1f, 1.0f},
                    DecadeCase{0.5f, 1.0f}, DecadeCase{12345.6f, 10000.0f}, DecadeCase{FLT_MAX, 1e38f},
                    DecadeCase{std::numeric_limits<float>::denorm_min(), static_cast<float>(1.0 / 1e44)},
                    // No extent, an empty or broken box: the loop would never end.
                    DecadeCase{0.0f, 1.0f}, DecadeCase{-0.0f, 1.0f}, DecadeCase{-5.0f, 1.0f},
                    DecadeCase{std::numeric_limits<float>::infinity(), 1.0f},
                    DecadeCase{-std::numeric_limits<float>::infinity(), 1.0f},
                    DecadeCase{std::numeric_limits<float>::quiet_NaN(), 1.0f}));

TEST(AxisScreenVectors, FollowTheZoomAndTheTurn)
{
    CameraMatrices camera;
    const float zoom = 0.5f;
    camera.projection = orthographic_projection(kWidth, kHeight, zoom, 100.0f);
    const std::array<glm::vec2, 3> front = axis_screen_vectors(camera, 10.0f, kWidth, kHeight);
    // The front view: X to the right, Y up the screen (y down in pixels), Z end-on; 10 units are 20 pixels.
    EXPECT_NEAR(front[0].x, 20.0f, 1e-3f);
    EXPECT_NEAR(front[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(front[1].y, -20.0f, 1e-3f);
    EXPECT_NEAR(glm::length(front[2]), 0.0f, 1e-3f);

    camera.view = key_turn(key_action(54), 100.0f); // 6: 45 degrees about the vertical
    const std::array<glm::vec2, 3> turned = axis_screen_vectors(camera, 10.0f, kWidth, kHeight);
    // 45 degrees about the vertical puts X and Z each at 20 times the square root of 0.5, about
    // 14.14 pixels across.
    EXPECT_NEAR(turned[0].x, 20.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(turned[2].x, 20.0f * std::sqrt(0.5f), 1e-3f) << "the near side moves to the right";
}

TEST(OrthographicProjection, SpansTheWindowAtTheZoomWithFarPlaneFiveRadii)
{
    // Zoom 0.25 on 800 by 600 spans 400 times 0.25 = 100 units right of centre and 300 times 0.25
    // = 75 up. The far plane is 5 times 40 = 200 deep, so this point lands on the corner (1, -1,
    // 1).
    const glm::mat4 p = orthographic_projection(kWidth, kHeight, 0.25f, 40.0f);
    const glm::vec4 corner = p * glm::vec4(100.0f, 75.0f, -200.0f, 1.0f);
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-6f) << "Y points down in the framebuffer";
    EXPECT_NEAR(corner.z, 1.0f, 1e-6f);
}

// The re-centring oracle: a point of the scene under pixel (x, y) at depth z moves to the middle of
// the window, 3R in front of the eye, whatever the turn and pan before.
TEST(RecentredView, MovesThePointUnderTheCursorOntoThePivot)
{
    const float radius = 50.0f;
    const glm::mat4 projection = orthographic_projection(kWidth, kHeight, 0.3f, radius);
    // Two key turns and a pan give the view both a turn to keep and a translation to replace.
    glm::mat4 view = key_turn(key_action(56), radius) * key_turn(key_action(54), radius);
    view[3] += glm::vec4(7.0f, -3.0f, 11.0f, 0.0f);
    struct Click {
        int32_t x;
        int32_t y;
        float depth;
    };
    // The clicks cover the middle and two opposite edges of the window, at different depths.
    for (const Click click : {Click{400, 300, 0.6f}, Click{13, 590, 0.25f}, Click{799, 0, 0.93f}}) {
        // The look-at space point whose surface the depth image shows under the cursor.
        const glm::vec4 ndc(click.x / float(kWidth) * 2 - 1, click.y / float(kHeight) * 2 - 1, click.depth, 1);
        const glm::vec4 eye = glm::inverse(projection) * ndc;
        const glm::vec3 point = apply(glm::inverse(view), glm::vec3(eye) / eye.w);

        const glm::mat4 recentred =
            recentred_view(projection, view, click.x, click.y, click.depth, kWidth, kHeight, radius);
        const glm::vec2 pixel = look_at_screen_position(projection, recentred, point, kWidth, kHeight);
        EXPECT_NEAR(pixel.x, kWidth / 2.0f, 1e-2f) << click.x << ", " << click.y;
        EXPECT_NEAR(pixel.y, kHeight / 2.0f, 1e-2f);
        EXPECT_NEAR(apply(recentred, point).z, -3.0f * radius, 1e-3f) << "at the pivot's depth";
        EXPECT_EQ(glm::mat3(recentred), glm::mat3(view)) << "the turn stays";
    }
}

TEST(RecentredView, OnTheBackgroundBringsTheModelsCentreToThePivot)
{
    const float radius = 8.0f;
    const glm::mat4 projection = orthographic_projection(kWidth, kHeight, 0.1f, radius);
    glm::mat4 view = key_turn(key_action(53), radius);
    view[3] += glm::vec4(-2.0f, 4.0f, 1.5f, 0.0f);
    // Depth 1.0 at pixel (10, 20) is the background, and the re-centred view must map the point 3R
    // ahead onto itself.
    const glm::mat4 recentred = recentred_view(projection, view, 10, 20, 1.0f, kWidth, kHeight, radius);
    const glm::vec3 target = apply(recentred, glm::vec3(0.0f, 0.0f, -3.0f * radius));
    EXPECT_NEAR(glm::length(target - glm::vec3(0.0f, 0.0f, -3.0f * radius)), 0.0f, 1e-5f);
}

TEST(AxisViewDirections, GiveTheScreenDirectionAndTheDepthOfEachAxis)
{
    CameraMatrices gizmo;
    // The gizmo sits 180 units along +Z looking at the origin, so at first X goes right, Y goes up
    // the screen and Z points toward the viewer.
    gizmo.model = glm::lookAt(glm::vec3(0, 0, 180), glm::vec3(0), glm::vec3(0, 1, 0));
    const glm::mat4 projection = orthographic_projection(kWidth, kHeight, 1.0f, 100.0f);
    const std::array<glm::vec3, 3> front = axis_view_directions(projection, gizmo, 10.0f, kWidth, kHeight);
    EXPECT_GT(front[0].x, 0.0f);
    EXPECT_LT(front[1].y, 0.0f);
    EXPECT_LT(front[2].z, 0.0f) << "Z points at the viewer: nearer, smaller depth";
    // Four 45-degree turns about the vertical make 180 degrees, so Z now points away and X to the
    // left.
    gizmo.view = key_turn(key_action(54), 30.0f) * key_turn(key_action(54), 30.0f) *
                 key_turn(key_action(54), 30.0f) * key_turn(key_action(54), 30.0f);
    const std::array<glm::vec3, 3> back = axis_view_directions(projection, gizmo, 10.0f, kWidth, kHeight);
    EXPECT_GT(back[2].z, 0.0f) << "turned half round, Z points away";
    EXPECT_LT(back[0].x, 0.0f);
}

} // namespace
