// Rounded profiles: convex and concave rounds against their exact areas; revolution counts.
#include "tools/sample_models/revolved_solid.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

TEST(RoundedProfile, ConvexRoundsCutTheCorners)
{
    // a 10 × 10 square at r = 20 with rounds of 2: the area loses (4 - pi) r^2
    const std::vector<ProfileCorner> square = {{20, 0, 2}, {30, 0, 2}, {30, 10, 2}, {20, 10, 2}};
    const std::vector<ProfilePoint> profile = rounded_profile(square, 256);
    EXPECT_NEAR(profile_area(profile), 100 - (4 - std::numbers::pi) * 4, 1e-3);
    EXPECT_EQ(profile.size(), 4u * 257u);
}

TEST(RoundedProfile, ConcaveRoundsFillTheInnerCorner)
{
    // an L of area 10 × 4 + 4 × 6 = 64 with its inner corner at (24, 4) rounded by 2: gains (1 - pi / 4) r^2
    const std::vector<ProfileCorner> l_shape = {{20, 0, 0}, {30, 0, 0}, {30, 4, 0}, {24, 4, 2}, {24, 10, 0}, {20, 10, 0}};
    const std::vector<ProfilePoint> profile = rounded_profile(l_shape, 256);
    EXPECT_NEAR(profile_area(profile), 64 + (1 - std::numbers::pi / 4) * 4, 1e-3);
}

TEST(RoundedProfile, RoundsThatMeetLeaveNoDoublePoint)
{
    // two rounds of 5 on an edge of 10 meet in its middle
    const std::vector<ProfileCorner> slot = {{20, 0, 5}, {30, 0, 5}, {30, 20, 0}, {20, 20, 0}};
    const std::vector<ProfilePoint> profile = rounded_profile(slot, 8);
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        const ProfilePoint& q = profile[(i + 1) % profile.size()];
        EXPECT_GT(std::abs(p.r - q.r) + std::abs(p.h - q.h), 1e-6) << i;
    }
}

TEST(RevolveProfile, MakesTwoFacetsPerEdgeAndStep)
{
    const std::vector<ProfilePoint> triangle = {{10, 0}, {12, 0}, {11, 3}};
    EXPECT_EQ(revolve_profile(triangle, 7, RevolutionAxis::y, {}).size(), 2u * 3u * 7u);
    // the swept volume of a ring of square section: pi (R^2 - r^2) h
    const std::vector<ProfilePoint> square = {{10, 0}, {12, 0}, {12, 3}, {10, 3}};
    EXPECT_NEAR(swept_volume(square), std::numbers::pi * (144 - 100) * 3, 1e-9);
}

} // namespace
