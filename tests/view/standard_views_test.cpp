/*
 * Tests the 24 standard orientations. Each table row, made into a view by oriented_view, must be
 * found again by standard_view_near from the screen vectors of its axes. It must still be found
 * after small turns about the pivot but not after 15-degree ones, and it must equal turns about X,
 * then Y, then Z about a pivot three radii in front of the eye. axes_of links the two halves: it
 * is the only way the snap sees a view. The last tests pin one snap rule by hand, and check that
 * snapping keeps the pan and sets the pivot's depth.
 */
#include "view/standard_views.h"

#include "view/navigation_maths.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

constexpr int32_t kWidth = 900;
constexpr int32_t kHeight = 640;
constexpr float kRadius = 150.0f;
constexpr float kDecade = 100.0f;

// Projects the view with a fixed orthographic camera over the 900 × 640 window, passing kDecade,
// and returns the screen vectors of the X, Y and Z axes that standard_view_near reads.
std::array<glm::vec2, 3> axes_of(const glm::mat4& view)
{
    CameraMatrices camera;
    camera.projection = orthographic_projection(kWidth, kHeight, 0.5f, kRadius);
    camera.view = view;
    return axis_screen_vectors(camera, kDecade, kWidth, kHeight);
}

// Keeps only the upper-left 3×3 block, so two views can be compared by orientation while their
// translations are ignored.
glm::mat3 rotation_of(const glm::mat4& m) { return glm::mat3(m); }

// A turn by `degrees` about an axis through the pivot.
glm::mat4 turned(const glm::mat4& view, float degrees, const glm::vec3& axis)
{
    // A bare rotation; turn_about_pivot wraps it so the turn is about the pivot at radius kRadius,
    // and multiplying on the left applies it in eye space after the existing view.
    const glm::mat3 rotation = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis)));
    return turn_about_pivot(rotation, kRadius) * view;
}

struct Turn {
    float degrees;
    glm::vec3 axis; // in eye space: x right, y up, z towards the viewer
};

// Within the snapping limits: turns about the line of sight up to 5 degrees, tilts that leave the
// end-on axis shorter than 4 % of the three together.
const Turn kNearTurns[] = {{5.0f, {0, 0, 1}},  {-5.0f, {0, 0, 1}}, {3.0f, {1, 0, 0}},
                           {-3.0f, {0, 1, 0}}, {4.0f, {1, 1, 0}},  {5.0f, {0.2f, 0.1f, 1.0f}}};
// Beyond them whatever the axis.
const glm::vec3 kFarTurnAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {-1, 2, 3}, {0.3f, -1, 0.5f}};

class EveryStandardView : public testing::TestWithParam<int> {
protected:
    // Row GetParam() of the table; the suite runs each index from 0 to 23.
    ViewAngles row() const { return standard_view_table()[static_cast<size_t>(GetParam())]; }
};

TEST_P(EveryStandardView, IsAFixedPointOfTheSnap)
{
    const glm::mat4 view = oriented_view(glm::mat4(1.0f), kRadius, row());
    const std::optional<ViewAngles> snapped = standard_view_near(axes_of(view));
    ASSERT_TRUE(snapped.has_value());
    EXPECT_EQ(*snapped, row());
}

TEST_P(EveryStandardView, SnapsBackFromAFewDegreesOffToTheIdenticalRotation)
{
    const glm::mat4 exact = oriented_view(glm::mat4(1.0f), kRadius, row());
    for (const Turn& turn : kNearTurns) {
        const glm::mat4 off = turned(exact, turn.degrees, turn.axis);
        const std::optional<ViewAngles> snapped = standard_view_near(axes_of(off));
        ASSERT_TRUE(snapped.has_value()) << turn.degrees << " about " << turn.axis.x << " " << turn.axis.y << " "
                                         << turn.axis.z;
        EXPECT_EQ(*snapped, row());
        // Snapping back must give the identical rotation, compared exactly, not merely a close
        // one.
        const glm::mat4 back = oriented_view(off, kRadius, *snapped);
        EXPECT_EQ(rotation_of(back), rotation_of(exact));
        // The turn about the pivot left the models' centre on it, so nothing is panned.
        EXPECT_NEAR(glm::length(glm::vec3(back[3] - exact[3])), 0.0f, 1e-4f * kRadius);
    }
}

TEST_P(EveryStandardView, DoesNotSnapFromFifteenDegreesOff)
{
    const glm::mat4 exact = oriented_view(glm::mat4(1.0f), kRadius, row());
    for (const glm::vec3& axis : kFarTurnAxes) {
        EXPECT_FALSE(standard_view_near(axes_of(turned(exact, 15.0f, axis))).has_value())
            << axis.x << " " << axis.y << " " << axis.z;
    }
}

TEST_P(EveryStandardView, IsTheProductOfTheThreeTurnsAboutThePivot)
{
    const ViewAngles a = row();
    glm::dmat4 expected(1.0);
    const glm::dvec3 pivot(0.0, 0.0, -3.0 * kRadius);
    // Built in double precision; glm::rotate and glm::translate multiply on the right, so the
    // product is T · Rx · Ry · Rz · T⁻¹ with the angles in degrees.
    expected = glm::translate(expected, pivot);
    expected = glm::rotate(expected, glm::radians(a.x), glm::dvec3(1, 0, 0));
    expected = glm::rotate(expected, glm::radians(a.y), glm::dvec3(0, 1, 0));
    expected = glm::rotate(expected, glm::radians(a.z), glm::dvec3(0, 0, 1));
    expected = glm::translate(expected, -pivot);
    const glm::mat4 view = oriented_view(glm::mat4(1.0f), kRadius, a);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // The translation column gets a tolerance scaled by kRadius, because its entries are
            // of the order of the pivot distance.
            EXPECT_NEAR(view[c][r], expected[c][r], 1e-6 * (c == 3 ? kRadius : 1.0)) << c << "," << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryStandardView, testing::Range(0, 24));

TEST(StandardViews, AreTwentyFourDifferentOrientations)
{
    const auto& table = standard_view_table();
    // Each pair is compared once; a summed column distance above 0.5 means no two rows give the
    // same orientation.
    for (size_t i = 0; i < table.size(); ++i) {
        for (size_t j = i + 1; j < table.size(); ++j) {
            const glm::mat3 a = rotation_of(oriented_view(glm::mat4(1.0f), kRadius, table[i]));
            const glm::mat3 b = rotation_of(oriented_view(glm::mat4(1.0f), kRadius, table[j]));
            float difference = 0.0f;
            for (int c = 0; c < 3; ++c) {
                difference += glm::length(a[c] - b[c]);
            }
            EXPECT_GT(difference, 0.5f) << i << " and " << j;
        }
    }
}

// X end-on, Y pointing down the screen and Z pointing left.
TEST(StandardViewNear, NamesTheRuleWhoseConditionsHold)
{
    const std::array<glm::vec2, 3> axes = {glm::vec2(0.5f, -0.3f), glm::vec2(1.0f, 60.0f), glm::vec2(-60.0f, 0.8f)};
    const std::optional<ViewAngles> snapped = standard_view_near(axes);
    ASSERT_TRUE(snapped.has_value());
    EXPECT_EQ(*snapped, (ViewAngles{0, -90, 180}));
    // An end-on axis that is just too long, or a direction just short of 0.98, gives no snap.
    EXPECT_FALSE(standard_view_near({glm::vec2(5.1f, 0.0f), glm::vec2(0.0f, 60.0f), glm::vec2(-60.0f, 0.0f)}));
    // Y at (12.2, 60) points down by 60 / 61.23 ≈ 0.97995, just short of 0.98.
    EXPECT_FALSE(standard_view_near({glm::vec2(0.0f, 0.0f), glm::vec2(12.2f, 60.0f), glm::vec2(-60.0f, 0.0f)}));
}

TEST(OrientedView, KeepsThePanAndPutsTheModelsCentreAtThePivotDepth)
{
    // An arbitrary turn of 33 degrees about (1, 2, 0), followed by a pan of (12, -7) and a shift
    // of 40 in depth.
    glm::mat4 view = turned(glm::mat4(1.0f), 33.0f, glm::vec3(1, 2, 0));
    view[3] += glm::vec4(12.0f, -7.0f, 40.0f, 0.0f);
    // The model point at the pivot depth, before the snap; afterwards its x and y must be the same
    // and its depth exactly -3 × kRadius, so the pan survives and the depth shift of 40 is undone.
    const glm::vec4 before = view * glm::vec4(0.0f, 0.0f, -3.0f * kRadius, 1.0f);
    const glm::mat4 snapped = oriented_view(view, kRadius, ViewAngles{90, 0, 270});
    const glm::vec4 after = snapped * glm::vec4(0.0f, 0.0f, -3.0f * kRadius, 1.0f);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(after.z, -3.0f * kRadius, 1e-3f);
}

} // namespace
