// Left clicks on the running program's view: a click on a model (or within three pixels of it)
// selects it, moves the selected box there, selects its line in the model list and shows its file
// name as the tool tip, even when the file is gone; a click on nothing selects nothing. With draft
// colouring on, a click on a wall shows its draft angle (also of a wall whose file gives it a zero
// normal) and outlines it in the marker's colour, a facet without an angle shows no tip; a click on
// a box edge or on nothing forgets the picked facet. The validation layer is on; every test ends
// with no validation error.
#include "running_program.h"
#include "view_clicks.h"
#include "view_pixels.h"

#include "app/main_frame.h"
#include "app/output_list.h"
#include "app/output_wnd.h"
#include "app/ribbon_table.h"
#include "app/view_tip.h"
#include "app/view_window.h"
#include "overlays/window_projection.h"
#include "render/pick_pass_groups.h"
#include "tests/model/stl_fixtures.h"
#include "tests/support/pick_window_search.h"
#include "view/pick_ids.h"
#include "view/zemri_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using stl_fixtures::add_facet;

std::vector<float> box_at(glm::vec3 min, glm::vec3 size)
{
    std::vector<float> facets = stl_fixtures::box_facets(size);
    for (size_t f = 0; f < facets.size(); f += 6)
        for (size_t c = 0; c < 3; ++c)
            facets[f + c] += min[static_cast<glm::length_t>(c)];
    return facets;
}

// A wall 10 wide and 10 high along X, facing -Y and leaning back by 2 degrees: its draft angle
// against +Z is 2 degrees.
std::vector<float> leaning_wall()
{
    const double t = 2.0 * M_PI / 180.0;
    const glm::vec3 normal(0.0f, float(-std::cos(t)), float(std::sin(t)));
    const glm::vec3 up = 10.0f * glm::vec3(0.0f, float(std::sin(t)), float(std::cos(t)));
    const glm::vec3 a(-5, 0, -5), b(5, 0, -5);
    std::vector<float> facets;
    add_facet(facets, normal, a, b, b + up);
    add_facet(facets, normal, a, b + up, a + up);
    return facets;
}

class PickingOnScreen : public ClicksOnView {
protected:
    int model_line() { return frame().output_pane->model_list->currentRow(); }
    // The text of the view's tool tip; empty while it is hidden.
    QString tip() { return app_->view_tip()->isVisible() ? app_->view_tip()->text() : QString(); }

    // The pixel nearest p (within 5) the file pick pass marks with this kind.
    std::optional<glm::ivec2> nearest_of_kind(glm::ivec2 p, int32_t kind)
    {
        EXPECT_TRUE(view().run_pick_pass(PickPass::file, clipped_window(p.x, p.y, kPickWindowHalf, width(), height())));
        PickWindow window{};
        view().glReadPixels_color_B(p.x, p.y, width(), height(), &window);
        return ::nearest_of_kind(window, p, kind);
    }

    // Looks at the models from -Y, +Z up, as a drag onto that standard view leaves it.
    void look_from_front()
    {
        view().set_view_orientation(-90, 0, 0);
        view().refresh_after_view_change(true);
    }
};

TEST_F(PickingOnScreen, AClickSelectsTheModelThereWithItsBoxListLineAndFileName)
{
    ASSERT_NO_FATAL_FAILURE(start_with({box_at({0, 0, 0}, glm::vec3(10)), box_at({20, 0, 0}, glm::vec3(10))}));
    ASSERT_EQ(view().model_set.selected_model, 1) << "the last model loaded";
    // The first model's file is gone: its name still comes from its path.
    ASSERT_EQ(std::remove(dir_.file("model0.stl").c_str()), 0);

    click(pixel_of({5, 5, 10}));
    EXPECT_EQ(view().model_set.selected_model, 0);
    EXPECT_EQ(model_line(), 1);
    EXPECT_EQ(tip(), QStringLiteral("model0.stl"));
    // The selected model's box moved to the first model.
    const std::vector<float> boxes = [&] {
        const GpuBuffer& slot = view().vertex_buffers[VertexBufferSlot::bounding];
        std::vector<float> floats(48 * 6);
        void* mapped = nullptr;
        vkMapMemory(view().renderer.device, slot.memory, 0, VK_WHOLE_SIZE, 0, &mapped);
        std::memcpy(floats.data(), mapped, floats.size() * sizeof(float));
        vkUnmapMemory(view().renderer.device, slot.memory);
        return floats;
    }();
    EXPECT_EQ(boxes[24 * 6 + 0], 0.0f) << "box 1 starts at the first model's minimum";
    EXPECT_EQ(boxes[25 * 6 + 0], 10.0f);

    // On the background two or three pixels left of the second model: the search finds it.
    const glm::ivec2 left_side = pixel_of({20, 5, 10});
    click(left_side - glm::ivec2(2, 0));
    EXPECT_EQ(view().model_set.selected_model, 1);
    EXPECT_EQ(model_line(), 2);
    EXPECT_EQ(tip(), QStringLiteral("model1.stl"));

    // Far from both models: nothing is selected, and no line.
    click(glm::ivec2(width() - 3, height() - 3));
    EXPECT_EQ(view().model_set.selected_model, -1);
    EXPECT_EQ(model_line(), -1);
}

TEST_F(PickingOnScreen, ADraftClickShowsTheWallsAngleAndOutlinesIt)
{
    ASSERT_NO_FATAL_FAILURE(start_with({leaning_wall()}));
    look_from_front();
    frame().run_command(ID_DRAFT_Z);
    ASSERT_EQ(view().draft.draft_axis, 3);
    const glm::ivec2 wall = pixel_of({1, 0.1f, 0});

    click(wall);
    EXPECT_EQ(view().model_set.draft_pick_model, 0);
    EXPECT_TRUE(view().model_set.draft_pick_facet == 0 || view().model_set.draft_pick_facet == 1);
    EXPECT_EQ(tip(), QStringLiteral("2.00°"));
    EXPECT_EQ(view().draft.draft_marker_colour, glm::vec3(0.0f)) << "black inside the band, in shading";

    // In wireframe the marker is white.
    frame().run_command(ID_VIEW_WIREFRAME);
    click(wall);
    EXPECT_EQ(tip(), QStringLiteral("2.00°"));
    EXPECT_EQ(view().draft.draft_marker_colour, glm::vec3(1.0f));

    // The other direction shows the opposite angle.
    frame().run_command(ID_DRAFT_INVERSE);
    EXPECT_EQ(view().model_set.draft_pick_model, -1) << "the direction command forgets the pick";
    click(wall);
    EXPECT_EQ(tip(), QStringLiteral("-2.00°"));

    // A click on nothing forgets the facet.
    click(glm::ivec2(width() - 3, height() - 3));
    EXPECT_EQ(view().model_set.draft_pick_model, -1);
    EXPECT_EQ(view().model_set.draft_pick_facet, -1);
}

TEST_F(PickingOnScreen, ADraftClickOnAWallReadWithZeroNormalsShowsTheAngleOfItsTrueNormal)
{
    ASSERT_NO_FATAL_FAILURE(start_with({stl_fixtures::with_normal(leaning_wall(), glm::vec3(0.0f))}));
    look_from_front();
    frame().run_command(ID_DRAFT_Z);

    click(pixel_of({1, 0.1f, 0}));
    EXPECT_EQ(view().model_set.draft_pick_model, 0);
    EXPECT_EQ(tip(), QStringLiteral("2.00°"));
}

TEST_F(PickingOnScreen, ADraftClickOnAFacetWithoutAnAngleShowsNoTip)
{
    ASSERT_NO_FATAL_FAILURE(start_with({leaning_wall()}));
    look_from_front();
    frame().run_command(ID_DRAFT_Z);
    // The wall's normals in the store made zero, as a facet without area and without a usable
    // normal reads: its draft angle is NaN. What is drawn and picked stays as uploaded.
    FloatArray& facets = view().model_set.vertices;
    for (size_t slot = 3; slot < facets.size(); slot += 6)
        std::fill_n(facets.begin() + static_cast<ptrdiff_t>(slot), 3, 0.0f);

    click(pixel_of({1, 0.1f, 0}));
    EXPECT_EQ(view().model_set.draft_pick_model, 0) << "the pick stays";
    EXPECT_EQ(tip(), QString()) << "no tip rather than a NaN";
    EXPECT_EQ(view().draft.draft_marker_colour, glm::vec3(1.0f));
}

TEST_F(PickingOnScreen, ADraftClickOnABoxEdgeIsAMiss)
{
    // Two small triangles at opposite corners of their box: the box's edges lie on empty space.
    std::vector<float> corners;
    add_facet(corners, glm::vec3(0, 0, 1), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    add_facet(corners, glm::vec3(0, 0, 1), {10, 10, 10}, {9, 10, 10}, {10, 9, 10});
    ASSERT_NO_FATAL_FAILURE(start_with({corners}));
    frame().run_command(ID_DRAFT_Z);
    // The front edge along X at y = 0 and z = 10, seen from +Z, lies over nothing but the box.
    const std::optional<glm::ivec2> edge = nearest_of_kind(pixel_of({5, 0, 10}), pick_box_edge);
    ASSERT_TRUE(edge.has_value());

    click(*edge);
    EXPECT_EQ(view().model_set.draft_pick_model, -1) << "a box edge is no facet";
    EXPECT_EQ(view().model_set.draft_pick_facet, -1);

    // The triangle itself is picked.
    click(pixel_of({0.2f, 0.2f, 0}));
    EXPECT_EQ(view().model_set.draft_pick_model, 0);
    EXPECT_EQ(view().model_set.draft_pick_facet, 0);
    EXPECT_EQ(tip(), QStringLiteral("90.00°"));
}

} // namespace
