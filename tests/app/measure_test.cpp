// Measurements on the running program: clicks near the corners of a generated box snap to them
// exactly and list their coordinates and their distance as rows of the output pane; clicks beside
// two parallel edges give their distance; three clicks on a generated cylinder's rim give its
// radius. The picks and results are drawn in the view, Esc takes the last one back, and a click into
// empty space or the clear command clears a finished measurement. The validation layer is on; every
// test ends with no validation error.
#include "running_program.h"
#include "view_clicks.h"
#include "view_pixels.h"

#include "app/main_frame.h"
#include "app/output_list.h"
#include "app/output_wnd.h"
#include "app/ribbon_table.h"
#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"

#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr VertexBufferSlot kMarkSlots[] = {VertexBufferSlot::measure_point, VertexBufferSlot::measure_line,
                                           VertexBufferSlot::measure_surface, VertexBufferSlot::measure_circle,
                                           VertexBufferSlot::measure_select_line};

// The marks' colours: red dots in yellow rims, yellow selection lines, blue result lines and circle.
bool is_mark_red(Rgb c) { return c.r > 200 && c.g < 110 && c.b < 110; }
bool is_mark_yellow(Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; }
bool is_mark_blue(Rgb c) { return c.b > 200 && c.r < 80 && c.g < 80; }

class MeasureOnScreen : public ClicksOnView {
protected:
    // Starts the program with one model, no box around it, and the measurement mode of a button.
    void start_measuring(const std::vector<float>& model, int32_t mode_button)
    {
        ASSERT_NO_FATAL_FAILURE(start_with({model}));
        ASSERT_TRUE(run_and_wait_for_frame(frame(), view(), ID_VIEW_BOUNDING_SEL));
        ASSERT_EQ(view().display.bounding_mode, 0);
        ASSERT_TRUE(run_and_wait_for_frame(frame(), view(), mode_button));
        ASSERT_NE(view().measure.measure_mode, 0);
    }

    // Whether a pixel of class cls shows within one pixel of p (or, shows=false, none does),
    // waiting for the frame to reach the screen.
    bool marked(glm::ivec2 p, bool (*cls)(Rgb), bool shows = true)
    {
        const auto any = [&] {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (cls(view_pixel(*app_, p.x + dx, p.y + dy)))
                        return true;
            return false;
        };
        return wait_until([&] { return any() == shows; }, 5000);
    }

    // A click two pixels from a model point's pixel, towards `inside` (a point of the face to click).
    void click_near(const glm::vec3& p, const glm::vec3& inside)
    {
        const glm::vec2 from = pixel_of(p);
        const glm::vec2 towards = glm::vec2(pixel_of(inside)) - from;
        click(glm::ivec2(glm::round(from + 2.0f * towards / glm::length(towards))));
    }

    const std::vector<std::u16string>& rows() { return frame().output_pane->measure_lines; }

    static testing::AssertionResult starts_with(const std::u16string& row, std::u16string_view start)
    {
        if (row.starts_with(start))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the row is \"" << QString::fromStdU16String(row).toStdString() << "\"";
    }
};

TEST_F(MeasureOnScreen, APointOnABoxCornerListsItsExactCoordinates)
{
    ASSERT_NO_FATAL_FAILURE(start_measuring(stl_fixtures::box_facets({10, 20, 30}), ID_MEASURE_POINT));
    EXPECT_EQ(frame().output_pane->tabs->currentIndex(), 1) << "the results' tab is shown";

    // The front face (z = 30) faces the viewer; the click lies inside it, two pixels from the corner.
    click_near({10, 20, 30}, {5, 10, 30});
    ASSERT_EQ(view().measure.measure_step, 1);
    EXPECT_EQ(view().result.point, glm::dvec3(10, 20, 30));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows().back(), u"    1 │ 座標             │                 │ "
                             u"  X :       10.00000 ,   Y :       20.00000 ,   Z :       30.00000  │");
    EXPECT_EQ(frame().output_pane->measure_list->currentRow(), 0);
    EXPECT_TRUE(marked(pixel_of({10, 20, 30}), is_mark_red)) << "the picked point is drawn";
    EXPECT_FALSE(view().vertex_buffers[VertexBufferSlot::measure_point].empty());
    EXPECT_TRUE(view().vertex_buffers[VertexBufferSlot::measure_line].empty()) << "a point has no result line";

    // On the face far from every corner nothing snaps: the finished point is started afresh and
    // picks nothing, so no row is added and its mark goes.
    click(pixel_of({5, 10, 30}));
    EXPECT_EQ(view().measure.measure_step, 0);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_TRUE(marked(pixel_of({10, 20, 30}), is_mark_red, false));
}

TEST_F(MeasureOnScreen, TwoCornersGiveTheEdgeLengthAndAClickBesideClearsThem)
{
    ASSERT_NO_FATAL_FAILURE(start_measuring(stl_fixtures::box_facets({10, 20, 30}), ID_MEASURE_DISTANCE_A));
    click_near({10, 20, 30}, {5, 10, 30});
    EXPECT_EQ(view().measure.measure_step, 1);
    EXPECT_TRUE(rows().empty()) << "no row before the second point";
    click_near({0, 20, 30}, {5, 10, 30});
    ASSERT_EQ(view().measure.measure_step, 2);
    EXPECT_EQ(view().result.distance, 10.0);
    EXPECT_EQ(view().result.delta, glm::dvec3(-10, 0, 0));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_TRUE(starts_with(rows().back(), u"    1 │ 距離 (2点間)     │       10.0000   │   X :"));
    // The distance is drawn as a line between the two points.
    const glm::ivec2 edge_middle = pixel_of({5, 20, 30});
    EXPECT_TRUE(marked(edge_middle, is_mark_blue));

    // A click on the background clears the finished distance and its marks; the row stays.
    click(glm::ivec2(width() - 3, height() - 3));
    EXPECT_EQ(view().measure.measure_step, 0);
    for (const VertexBufferSlot slot : kMarkSlots)
        EXPECT_TRUE(view().vertex_buffers[slot].empty()) << "slot " << int(slot);
    EXPECT_TRUE(marked(edge_middle, is_mark_blue, false));
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(MeasureOnScreen, ClearTakesAFinishedDistanceAndItsMarksAwayAndTheNextModelComesWithoutThem)
{
    ASSERT_NO_FATAL_FAILURE(start_measuring(stl_fixtures::box_facets({10, 20, 30}), ID_MEASURE_DISTANCE_A));
    click_near({10, 20, 30}, {5, 10, 30});
    click_near({0, 20, 30}, {5, 10, 30});
    ASSERT_EQ(view().measure.measure_step, 2);
    const glm::ivec2 edge_middle = pixel_of({5, 20, 30});
    ASSERT_TRUE(marked(edge_middle, is_mark_blue));

    ASSERT_TRUE(run_and_wait_for_frame(frame(), view(), ID_VIEW_CLEAR));
    EXPECT_EQ(view().measure.measure_step, 0);
    EXPECT_EQ(view().measure.measure_mode, 2) << "the mode stays";
    EXPECT_TRUE(marked(edge_middle, is_mark_blue, false)) << "the line stays in the empty view";
    EXPECT_EQ(rows().size(), 1u) << "the rows are the history";

    // The same model again, fitted as before: its edge stands where the line stood.
    const uint64_t frames = view().frames_presented;
    frame().drop_files({QString::fromStdString(dir_.file("model0.stl")).toStdU16String()});
    ASSERT_EQ(view().model_set.model_count, 1);
    ASSERT_TRUE(wait_until([&] { return view().frames_presented > frames; }));
    EXPECT_LE(glm::length(glm::vec2(pixel_of({5, 20, 30}) - edge_middle)), 1.5f);
    EXPECT_TRUE(marked(pixel_of({5, 20, 30}), is_mark_blue, false)) << "the line is drawn over the next model";
    for (const VertexBufferSlot slot : kMarkSlots)
        EXPECT_TRUE(view().vertex_buffers[slot].empty()) << "slot " << int(slot);
}

TEST_F(MeasureOnScreen, TwoParallelEdgesGiveTheirDistance)
{
    ASSERT_NO_FATAL_FAILURE(start_measuring(stl_fixtures::box_facets({10, 20, 30}), ID_MEASURE_DISTANCE_B));
    // Beside the middles of the front face's top and bottom edges, inside the face.
    click_near({5, 20, 30}, {5, 10, 30});
    ASSERT_EQ(view().measure.measure_step, 2);
    EXPECT_EQ(glm::dvec3(view().measure.picks[0]).y, 20.0) << "an end of the top edge";
    EXPECT_EQ(glm::dvec3(view().measure.picks[1]).y, 20.0) << "the other end";
    click_near({5, 0, 30}, {5, 10, 30});
    ASSERT_EQ(view().measure.measure_step, 4);
    EXPECT_NEAR(view().result.distance, 20.0, 1e-9);
    ASSERT_EQ(rows().size(), 1u);
    // From the top edge down to the bottom one.
    EXPECT_EQ(rows().back(), u"    1 │ 距離 (2直線間)   │       20.0000   │"
                             u"   X :        0.00000 ,   Y :       -20.0000 ,   Z :        0.00000  │");
    // The picked edges are drawn as yellow selection lines.
    EXPECT_TRUE(marked(pixel_of({2, 0, 30}), is_mark_yellow));
}

TEST_F(MeasureOnScreen, ThreePointsOnACylindersRimGiveItsRadiusAndEscTakesTheLastBack)
{
    constexpr int kSlices = 24;
    constexpr float kRadius = 7.0f;
    ASSERT_NO_FATAL_FAILURE(start_measuring(stl_fixtures::cylinder_facets(kSlices, kRadius, 10.0f), ID_MEASURE_RADIUS));
    // Rim points of the top end (z = 5, facing the viewer), away from the box's silhouette.
    const auto rim = [&](int j) {
        const double phi = 2.0 * std::numbers::pi * j / kSlices;
        return glm::vec3(float(kRadius * std::cos(phi)), float(kRadius * std::sin(phi)), 5.0f);
    };
    const glm::vec3 centre(0, 0, 5);
    click_near(rim(2), centre);
    click_near(rim(10), centre);
    click_near(rim(17), centre);
    ASSERT_EQ(view().measure.measure_step, 3);
    EXPECT_EQ(glm::vec3(view().measure.picks[2]), rim(17)) << "the rim vertex itself";
    const MeasureResult& r = view().result;
    EXPECT_NEAR(r.radius[0], kRadius, kRadius * 1e-6) << "3D";
    EXPECT_NEAR(r.radius[1], kRadius, kRadius * 1e-6) << "XY";
    EXPECT_EQ(r.circle_valid[0], 1) << "XY";
    EXPECT_EQ(r.circle_valid[1], 0) << "YZ: the points lie on a line there";
    EXPECT_EQ(r.circle_valid[2], 0) << "ZX";
    EXPECT_EQ(r.circle_valid[3], 1) << "3D";
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_TRUE(starts_with(rows().back(), u"    1 │ 半径 (3点)       │"));

    // The circle through the picks runs along the rim between them, the picks on it.
    const glm::ivec2 on_circle = pixel_of(rim(5));
    EXPECT_TRUE(marked(on_circle, is_mark_blue));
    EXPECT_TRUE(marked(pixel_of(rim(17)), is_mark_red));

    // Esc takes the third point back: its dot and the circle go, the other picks and the row stay.
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_EQ(view().measure.measure_step, 2);
    EXPECT_TRUE(marked(on_circle, is_mark_blue, false));
    EXPECT_TRUE(marked(pixel_of(rim(17)), is_mark_red, false));
    EXPECT_TRUE(marked(pixel_of(rim(2)), is_mark_red));
    EXPECT_EQ(rows().size(), 1u);

    // Picked again, the circle is complete once more and listed as the second result.
    click_near(rim(17), centre);
    EXPECT_EQ(view().measure.measure_step, 3);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_TRUE(starts_with(rows().back(), u"    2 │ 半径"));
    EXPECT_TRUE(marked(on_circle, is_mark_blue));
}

} // namespace
