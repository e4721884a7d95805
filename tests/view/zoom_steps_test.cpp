#include "view/zoom_steps.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct WheelCase {
    float seconds;
    int32_t delta;
    bool inverse;
    float step;
};

class WheelBands : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelBands, TurnQuickerForFasterZooming)
{
    const WheelCase& c = GetParam();
    EXPECT_FLOAT_EQ(wheel_zoom_step(c.delta, c.seconds, c.inverse), c.step) << c.seconds << " s, " << c.delta;
}

INSTANTIATE_TEST_SUITE_P(
    Times, WheelBands,
    testing::Values(WheelCase{0.1f, 120, false, 120.0f / 370.0f}, WheelCase{0.199f, -120, false, -120.0f / 370.0f},
                    WheelCase{0.2f, 120, false, 120.0f / 1200.0f}, WheelCase{0.3f, 120, true, -120.0f / 1200.0f},
                    WheelCase{0.4f, -120, false, -120.0f / 3800.0f}, WheelCase{0.5f, 240, false, 240.0f / 3800.0f},
                    WheelCase{0.6f, 120, false, 120.0f / 7200.0f}, WheelCase{0.7f, -120, true, 120.0f / 7200.0f},
                    // The first wheel message has no previous one: slow.
                    WheelCase{std::numeric_limits<float>::infinity(), 120, false, 120.0f / 7200.0f}));

TEST(ZoomedScale, TwoQuickNotchesAwayFromTheUserZoomOutByTheFastFactorEach)
{
    float s = 2.0f;
    s = zoomed_scale(s, wheel_zoom_step(120, std::numeric_limits<float>::infinity(), false));
    EXPECT_FLOAT_EQ(s, 2.0f * (1.0f + 120.0f / 7200.0f));
    const float before = s;
    s = zoomed_scale(s, wheel_zoom_step(120, 0.1f, false));
    EXPECT_FLOAT_EQ(s, before * (1.0f + 120.0f / 370.0f));
    EXPECT_LT(zoomed_scale(1.0f, wheel_zoom_step(-120, 0.1f, false)), 1.0f) << "towards the user zooms in";
}

TEST(ZoomedScale, RefusesAFactorOfAtMostOneTenth)
{
    // A fast spin of 400 towards the user would give 1 - 400/370 < 0.
    EXPECT_EQ(zoomed_scale(3.0f, wheel_zoom_step(-400, 0.05f, false)), 3.0f);
    EXPECT_EQ(zoomed_scale(3.0f, -0.95f), 3.0f);
    EXPECT_FLOAT_EQ(zoomed_scale(3.0f, -0.89f), 3.0f * (1.0f - 0.89f));
}

TEST(MiddleDragZoomStep, DownwardsZoomsInByThreeTimesTheShareOfTheHeight)
{
    EXPECT_FLOAT_EQ(middle_drag_zoom_step(60, 600, false), -0.3f);
    EXPECT_FLOAT_EQ(middle_drag_zoom_step(60, 600, true), 0.3f);
    EXPECT_FLOAT_EQ(middle_drag_zoom_step(-200, 600, false), 1.0f);
    // A drag of the window's full height down would turn the view inside out: refused.
    EXPECT_EQ(zoomed_scale(5.0f, middle_drag_zoom_step(600, 600, false)), 5.0f);
}

TEST(BoundedZoomScale, HoldsTheScaleWithinItsRangeOfViewRadiiAndNeverStepsAwayFromIt)
{
    // The range of a view radius of 20: a millionth of it per pixel at the least (deepest in), a
    // tenth at the most (the models still ten pixels across).
    const float r = 20.0f;
    const float least = 2e-5f;
    const float most = 2.0f;
    struct Case {
        const char* what;
        float before;
        float after;
        float bounded;
    } const cases[] = {
        {"inside", 1.0f, 0.7f, 0.7f},
        {"in past the least", least * 1.2f, least * 0.8f, least},
        {"out past the most", most * 0.9f, most * 1.3f, most},
        {"in at the least", least, least * 0.7f, least},
        {"out at the least", least, least * 1.3f, least * 1.3f},
        {"in at the most", most, most * 0.7f, most * 0.7f},
        // A fit on an extreme window may leave the scale outside: a step towards the range counts,
        // a step away is held where it was.
        {"in from beyond the most", most * 4.0f, most * 2.8f, most * 2.8f},
        {"out from beyond the most", most * 4.0f, most * 5.2f, most * 4.0f},
        {"out from below the least", least / 4.0f, least / 2.0f, least / 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bounded_zoom_scale(c.before, c.after, r), c.bounded) << c.what;
}

} // namespace
