// The draft colouring and the section plane of the running program, read back from its X window:
// walls at known slopes in the colours of the draft scale, on both sides; a cube cut by the XY
// plane with its section line and its clipped half, moved by typing a position and turned over by
// the side command. The validation layer is on; every test ends with no validation error.
#include "app/main_frame.h"
#include "app/ribbon_bar.h"
#include "app/ribbon_table.h"
#include "overlays/window_projection.h"
#include "tests/model/stl_fixtures.h"
#include "tests/shaders/draft_scale_nodes.h"
#include "view/zemri_view.h"
#include "running_program.h"
#include "view_pixels.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using stl_fixtures::add_facet;

// Walls along X, each 1.6 wide and 4 high, facing -Y and leaning back by their slope in degrees:
// their draft angle against +Z.
constexpr double kWallSlopes[] = {3.25, 1.75, 0.75, -0.75, -1.75, -3.25};

glm::vec3 wall_up(double slope)
{
    const double t = slope * M_PI / 180.0;
    return glm::vec3(0.0f, float(std::sin(t)), float(std::cos(t)));
}

std::vector<float> wall_facets()
{
    std::vector<float> facets;
    for (size_t i = 0; i < std::size(kWallSlopes); ++i) {
        const double t = kWallSlopes[i] * M_PI / 180.0;
        const glm::vec3 normal(0.0f, float(-std::cos(t)), float(std::sin(t)));
        const glm::vec3 up = 4.0f * wall_up(kWallSlopes[i]);
        const glm::vec3 a(2.0f * i, 0, 0), b(2.0f * i + 1.6f, 0, 0);
        add_facet(facets, normal, a, b, b + up);
        add_facet(facets, normal, a, b + up, a + up);
    }
    return facets;
}

// The middle of wall i.
glm::vec3 wall_centre(size_t i)
{
    return glm::vec3(2.0f * i + 0.8f, 0, 0) + 2.0f * wall_up(kWallSlopes[i]);
}

// A box of 10 on each side from (0, 2, 0): the reference line along X (at y 0) misses it.
std::vector<float> box_facets()
{
    std::vector<float> facets = stl_fixtures::unit_cube_facets();
    for (size_t f = 0; f < facets.size(); f += 6) {
        for (size_t c = 0; c < 3; ++c)
            facets[f + c] *= 10.0f;
        facets[f + 1] += 2.0f;
    }
    return facets;
}

bool is_section_red(Rgb c) { return c.r > 200 && c.g < 90 && c.b < 90; }

class SectionAndDraftOnScreen : public RunningProgram {
protected:
    // Starts the program with one model made of the facets.
    void start_with(const std::vector<float>& facets)
    {
        const std::u16string path = dir_.write("model.stl", stl_fixtures::binary_stl_bytes(facets));
        ASSERT_NO_FATAL_FAILURE(start({QString::fromStdU16String(path)}));
        ASSERT_TRUE(wait_until([&] { return view().model_set.model_count == 1; }));
    }

    // Turns the view about the pivot by `degrees` about the screen's X axis: -90 looks at the
    // models from -Y with +Z up, +90 from +Y. Presented as a rotation of the mouse presents it.
    void turn_about_x(float degrees)
    {
        const glm::vec3 pivot(0.0f, 0.0f, -3.0f * view().nav.view_radius);
        const glm::mat4 turn = glm::translate(glm::mat4(1.0f), pivot) *
                               glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0)) *
                               glm::translate(glm::mat4(1.0f), -pivot);
        view().nav.camera.view = turn * view().nav.camera.view;
        view().prepare_update_uniform_buffer();
        view().draw_build_cmd_all();
        view().ReDraw();
    }

    // The window pixel of a model point.
    WindowPoint on_screen(const glm::vec3& p)
    {
        return project_to_window(view().nav.camera, p, float(view().nav.window_width), float(view().nav.window_height));
    }

    Rgb pixel_at(const glm::vec3& p)
    {
        const WindowPoint w = on_screen(p);
        return view_pixel(*app_, int(w.x), int(w.y));
    }

    // Waits until the pixel of a model point passes the check; false with the last colour seen.
    bool pixel_becomes(const glm::vec3& p, const std::function<bool(Rgb)>& check, Rgb& seen)
    {
        return wait_until([&] { return check(seen = pixel_at(p)); }, 5000);
    }

    // Whether some pixel within two rows of a model point's row, along its column, is section red.
    bool section_line_near(const glm::vec3& p)
    {
        const WindowPoint w = on_screen(p);
        return wait_until(
            [&] {
                for (int dy = -2; dy <= 2; ++dy)
                    if (is_section_red(view_pixel(*app_, int(w.x), int(w.y) + dy)))
                        return true;
                return false;
            },
            5000);
    }

    // Draft colouring along Z in the direction asked for, with back faces in the model colour, set
    // by the ribbon's commands.
    void draft_along_z(bool inverse)
    {
        if (view().display.backface_mode != 1)
            frame().run_command(ID_SETTING_BACKFACE_MODEL);
        if (view().draft.draft_axis != 3)
            frame().run_command(ID_DRAFT_Z);
        if ((view().draft.draft_inverse != 0) != inverse)
            frame().run_command(ID_DRAFT_INVERSE);
        ASSERT_EQ(view().draft.draft_axis, 3);
        ASSERT_EQ(view().draft.draft_inverse != 0, inverse);
    }

    // A pixel inside the gradation bar's band k (0 at the top), in the panel at the top-right corner.
    Rgb gradation_band_pixel(int band)
    {
        const DraftSettings& d = view().draft;
        const double top = (d.gradation_height - 40) * band / 16.0 + 40;
        const double bottom = (d.gradation_height - 40) * (band + 1) / 16.0 + 40;
        return view_pixel(*app_, view().nav.window_width - d.gradation_width + 4, int((top + bottom) / 2));
    }

    // Waits until the pixel of band k passes the check; false with the last colour seen.
    bool band_becomes(int band, const std::function<bool(Rgb)>& check, Rgb& seen)
    {
        return wait_until([&] { return check(seen = gradation_band_pixel(band)); }, 5000);
    }

    std::vector<float> slot_floats(VertexBufferSlot slot)
    {
        const GpuBuffer& buffer = view().vertex_buffers[slot];
        std::vector<float> values(buffer.capacity / sizeof(float));
        void* mapped = nullptr;
        if (vkMapMemory(view().renderer.device, buffer.memory, 0, VK_WHOLE_SIZE, 0, &mapped) == VK_SUCCESS) {
            std::memcpy(values.data(), mapped, values.size() * sizeof(float));
            vkUnmapMemory(view().renderer.device, buffer.memory);
        }
        return values;
    }

    // The reference lines the file pick pass draws lie where the drawn ones are.
    void expect_pick_lines_where_drawn()
    {
        const std::vector<float> drawn = slot_floats(VertexBufferSlot::section_base_line);
        const std::vector<float> pick = slot_floats(VertexBufferSlot::section_base_line_B_pick_file);
        ASSERT_EQ(drawn.size(), 24u);
        ASSERT_EQ(pick.size(), 24u);
        for (size_t v = 0; v < 4; ++v)
            for (size_t c = 0; c < 3; ++c)
                EXPECT_EQ(pick[v * 6 + c], drawn[v * 6 + c]) << "vertex " << v << " coordinate " << c;
    }
};

TEST_F(SectionAndDraftOnScreen, DraftAlongZColoursEachWallBySlopeOnItsFrontAndItsBack)
{
    ASSERT_NO_FATAL_FAILURE(start_with(wall_facets()));
    struct Case {
        float turn;        // -90: the walls' fronts face the viewer; +90: their backs
        bool inverse;
        double sign;       // the angle shown, as a multiple of the wall's slope
    } const cases[] = {{-90, false, 1}, {-90, true, -1}, {90, false, -1}, {90, true, 1}};
    float turned = 0;
    for (const Case& c : cases) {
        turn_about_x(c.turn - turned);
        turned = c.turn;
        ASSERT_NO_FATAL_FAILURE(draft_along_z(c.inverse));
        for (size_t i = 0; i < std::size(kWallSlopes); ++i) {
            const glm::vec3 expected = node_colour(c.sign * kWallSlopes[i]) * 255.0f;
            Rgb seen;
            EXPECT_TRUE(pixel_becomes(
                wall_centre(i),
                [&](Rgb p) {
                    return std::abs(p.r - expected.r) <= 3 && std::abs(p.g - expected.g) <= 3 &&
                           std::abs(p.b - expected.b) <= 3;
                },
                seen))
                << "slope " << kWallSlopes[i] << (c.turn > 0 ? ", back" : ", front")
                << (c.inverse ? ", inverse" : "") << ": " << seen << " instead of (" << expected.r << ", " << expected.g
                << ", " << expected.b << ")";
        }
    }
}

TEST_F(SectionAndDraftOnScreen, TheDraftButtonsShowAndHideTheColoursWithTheirBarAndAMeasurementEndsThem)
{
    ASSERT_NO_FATAL_FAILURE(start_with(wall_facets()));
    turn_about_x(-90);
    const auto bar_absent = [](Rgb p) { return is_background(p); };
    const auto bar_present = [](Rgb p) { return !is_background(p); };
    Rgb seen;
    EXPECT_TRUE(pixel_becomes(wall_centre(0), is_model_blue, seen)) << seen;
    EXPECT_TRUE(band_becomes(7, bar_absent, seen)) << "no bar before draft colouring: " << seen;

    frame().run_command(ID_DRAFT_Z);
    EXPECT_TRUE(frame().ribbon_bar->action(ID_DRAFT_Z)->isChecked());
    const glm::vec3 expected = node_colour(kWallSlopes[0]) * 255.0f;
    EXPECT_TRUE(pixel_becomes(
        wall_centre(0),
        [&](Rgb p) {
            return std::abs(p.r - expected.r) <= 3 && std::abs(p.g - expected.g) <= 3 && std::abs(p.b - expected.b) <= 3;
        },
        seen))
        << seen;
    // Band 0 starts blue at the top, band 7 ends red, band 15 is a bluish grey.
    EXPECT_TRUE(band_becomes(0, [](Rgb p) { return p.b > 200 && p.r < 40; }, seen)) << "band 0: " << seen;
    EXPECT_TRUE(band_becomes(7, [](Rgb p) { return p.r > 200 && p.b < 40; }, seen)) << "band 7: " << seen;
    EXPECT_TRUE(band_becomes(15, bar_present, seen)) << "band 15: " << seen;

    // A measurement mode switches the colouring and its bar off and shows the results tab.
    frame().run_command(ID_MEASURE_POINT);
    EXPECT_EQ(view().draft.draft_axis, 0);
    EXPECT_EQ(view().measure.measure_mode, 1);
    EXPECT_EQ(frame().output_pane->tabs->currentIndex(), 1);
    EXPECT_TRUE(pixel_becomes(wall_centre(0), is_model_blue, seen)) << seen;
    EXPECT_TRUE(band_becomes(7, bar_absent, seen)) << seen;

    // Draft Y ends the measurement; pressed again it switches the colouring off.
    frame().run_command(ID_DRAFT_Y);
    EXPECT_EQ(view().measure.measure_mode, 0);
    EXPECT_EQ(frame().output_pane->tabs->currentIndex(), 0);
    EXPECT_TRUE(band_becomes(7, bar_present, seen)) << seen;
    frame().run_command(ID_DRAFT_Y);
    EXPECT_EQ(view().draft.draft_axis, 0);
    EXPECT_TRUE(band_becomes(7, bar_absent, seen)) << seen;
}

TEST_F(SectionAndDraftOnScreen, TheXyPlaneCutsTheBoxWhereItsPositionIsTyped)
{
    ASSERT_NO_FATAL_FAILURE(start_with(box_facets()));
    turn_about_x(-90);
    // Points on the box's front face at several heights, away from its diagonal.
    auto front = [](float z) { return glm::vec3(3.0f, 2.0f, z); };
    Rgb seen;

    frame().run_command(ID_SECTION_XY);
    EXPECT_EQ(view().section.section_plane, 1);
    EXPECT_EQ(view().section.section_position, 5.0f);
    EXPECT_EQ(frame().ribbon_bar->section_text(), QStringLiteral("       5.000000"));
    EXPECT_TRUE(section_line_near(front(5.0f))) << "the section line at z 5";
    EXPECT_TRUE(pixel_becomes(front(2.5f), is_model_blue, seen)) << "kept below the plane: " << seen;
    EXPECT_TRUE(pixel_becomes(front(7.5f), [](Rgb p) { return !is_model_blue(p); }, seen))
        << "cut away above it: " << seen;
    expect_pick_lines_where_drawn();

    frame().ribbon_bar->section_combo()->setEditText(QStringLiteral("7.5"));
    frame().run_command(ID_SECTION_COMBO);
    EXPECT_EQ(view().section.section_position, 7.5f);
    EXPECT_EQ(frame().ribbon_bar->section_text(), QStringLiteral("       7.500000"));
    EXPECT_TRUE(section_line_near(front(7.5f))) << "the section line moved to z 7.5";
    EXPECT_TRUE(pixel_becomes(front(6.25f), is_model_blue, seen)) << "kept up to the new plane: " << seen;
    expect_pick_lines_where_drawn();

    frame().run_command(ID_SECTION_INVERSE);
    EXPECT_TRUE(pixel_becomes(front(8.75f), is_model_blue, seen)) << "the other side is kept: " << seen;
    EXPECT_TRUE(pixel_becomes(front(5.0f), [](Rgb p) { return !is_model_blue(p); }, seen))
        << "and this one cut away: " << seen;
    EXPECT_TRUE(section_line_near(front(7.5f)));
}

} // namespace
