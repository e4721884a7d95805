// The overlay builders' uploads and the overlay recording on lavapipe with the validation layer:
// what each builder leaves in its slot, the groups whose slots later builders fill recorded while
// those slots are empty, a label array that outgrows its buffer while frames are in flight, and
// nothing built before the renderer is up or while the window has no area.
#include "overlays/bounding_boxes.h"
#include "overlays/dimension_layout.h"
#include "tests/model/stl_fixtures.h"
#include "tests/render/renderer_fixture.h"
#include "view/release_slot.h"

#include <cstring>
#include <vector>

namespace {

using S = VertexBufferSlot;

// Fixture that adds STL boxes to the running view from a temporary directory and reads the float
// contents of an overlay slot's memory back to the host.
class OverlaysOnWindow : public RendererRunningOnWindow {
protected:
    // Writes the fixture's box facets for `size` as a binary STL named `name` in the temporary
    // directory and adds it to the model set. A failed add ends only this helper, since ASSERT
    // returns from the function it is in; the calling test keeps going.
    void load(const char* name, glm::vec3 size)
    {
        const std::string bytes = stl_fixtures::binary_stl_bytes(stl_fixtures::box_facets(size));
        ASSERT_TRUE(view.model_set.add_file(dir.write(name, bytes)));
    }

    // Maps the slot's whole allocation and copies `count` floats from offset 0, so `count` floats
    // must fit in it. Callers first check device_memory_is_mappable. If the map fails, `mapped`
    // stays null and the vector of `count` zeros comes back, so the caller's comparison fails as
    // well.
    std::vector<float> read_floats(const GpuBuffer& slot, size_t count)
    {
        std::vector<float> values(count);
        void* mapped = nullptr;
        EXPECT_EQ(vkMapMemory(view.renderer.device, slot.memory, 0, VK_WHOLE_SIZE, 0, &mapped), VK_SUCCESS);
        if (mapped != nullptr) {
            std::memcpy(values.data(), mapped, count * sizeof(float));
            vkUnmapMemory(view.renderer.device, slot.memory);
        }
        return values;
    }

    // Holds the STL files that load writes, for as long as the fixture lives.
    stl_fixtures::TempDir dir;
};

// One fit_and_draw with two models runs every overlay builder. Each slot's capacity is then
// checked against an exact byte count, and one slot's contents are checked against the builder's
// own array.
TEST_F(OverlaysOnWindow, APrepareFillsEveryOverlaySlotWithItsArray)
{
    load("a.stl", {1, 2, 3});
    load("b.stl", {40, 5, 6});
    fit_and_draw();
    // Capacities in bytes. The four bounding slots are all expected at one size, so every box
    // variant's array has the same length.
    struct Expected {
        S slot;
        VkDeviceSize bytes;
    } const slots[] = {
        {S::coordinate, 144},     {S::origin, 144},       {S::coordinate_text, 504},  {S::origin_text, 504},
        {S::logo, 2688},          {S::bounding, 296064},  {S::bounding_pick_file, 296064},
        {S::bounding_pick_facet_A, 296064},               {S::bounding_pick_facet_B, 296064},
        {S::dimension_line, 4 * 84 * 4}, {S::dimension_label_fill, 4 * 36 * 4}, {S::dimension_frame, 4 * 60 * 4},
        {S::dimension_letter, 4 * 126 * 4},
    };
    // The slot enum is printed as an int, so a failure names the slot.
    for (const Expected& e : slots)
        EXPECT_EQ(view.vertex_buffers[e.slot].capacity, e.bytes) << "slot " << static_cast<int>(e.slot);
    EXPECT_EQ(view.logo_glyph_count, 16);
    // Box 1 (the selected model b) and the labels of 12 boxes' worth of dimensions.
    EXPECT_EQ(view.dimension.dimension_label_lengths.size(), 12u);
    // dimension_text holds every label glyph at 42 * 4 bytes each. For example, 12 labels
    // totalling 50 glyphs would need 50 * 42 * 4 = 8400 bytes.
    size_t glyphs = 0;
    for (int32_t n : view.dimension.dimension_label_lengths)
        glyphs += static_cast<size_t>(n);
    EXPECT_EQ(view.vertex_buffers[S::dimension_text].capacity, glyphs * 42 * 4);

    // The capacity checks above still count when the test skips here.
    if (!device_memory_is_mappable())
        GTEST_SKIP() << "device memory cannot be mapped to check its contents";
    // The expected floats come from bounding_box_array with the pick_file policy and a zero
    // vector. They must match the mapped slot exactly, float for float.
    const std::vector<float> file = bounding_box_array(view.model_set, BoxColourPolicy::pick_file, glm::vec3(0.0f));
    EXPECT_EQ(read_floats(view.vertex_buffers[S::bounding_pick_file], file.size()), file);
}

// Turns on the origin, every box, dimensions, the draft axis, measuring and a section plane, so
// that all of their groups are recorded. The slots that the measurement clicks fill are still
// empty when that happens.
TEST_F(OverlaysOnWindow, EveryOrderIsRecordedWhileTheSlotsOfLaterBuildersAreEmpty)
{
    load("a.stl", {1, 2, 3});
    view.display.show_origin = 1;
    view.display.bounding_mode = 3;
    view.dimension.dimension_selected = 0;
    view.dimension.dimension_each = 1;
    view.draft.draft_axis = 1;
    view.measure.measure_mode = 5;
    view.measure.measure_step = 3;
    view.section.section_plane = 1;
    fit_and_draw();
    for (const S slot : {S::draft_gradationbar, S::draft_gradationbar_text, S::section_picksurface})
        EXPECT_FALSE(view.vertex_buffers[slot].empty()) << "slot " << static_cast<int>(slot);
    // The measurement marks are built by the measurement clicks only.
    for (const S slot : {S::measure_point, S::measure_circle})
        EXPECT_TRUE(view.vertex_buffers[slot].empty()) << "slot " << static_cast<int>(slot);
    // Shows that at least one frame was presented with the empty measurement slots in the
    // recording.
    EXPECT_GT(view.frames_presented, 0u);
    // Without models: no boxes or dimensions, the aids and caption all the same.
    view.model_set.clear();
    // A second draw with no models must still present, which raises the count past 1.
    fit_and_draw();
    EXPECT_GT(view.frames_presented, 1u);
}

// Frames still in flight draw the old dimension_text buffer. The rebuild for a larger selected
// model must give dimension_text a larger buffer, and give the same contents that the dimension
// functions compute on the host.
TEST_F(OverlaysOnWindow, ALabelThatGrowsGetsANewBufferOnceTheFramesAreDone)
{
    load("small.stl", {1, 1, 1});
    load("large.stl", {12345, 20000, 1});
    // Model 0 is the small box, so the first labels are the short ones.
    view.model_set.selected_model = 0;
    fit_and_draw();
    const VkDeviceSize before = view.vertex_buffers[S::dimension_text].capacity;
    // Each round records and presents again, so several frames that use the old buffer are queued
    // before the rebuild.
    for (int i = 0; i < 3; ++i) {
        view.draw_build_cmd_all();
        view.ReDraw(); // frames in flight that draw the old buffer
    }
    // The model-list click's rebuild: the selected model's labels grow from 8 to 12 characters.
    view.model_set.selected_model = 1;
    // The dimension prepare runs only after dimension_line is released, the same order the no-area
    // test uses. Afterwards dimension_line is expected back at its old size.
    release_slot(view, S::dimension_line);
    view.prepare_vertex_buffer_dimension();
    view.draw_build_cmd_all();
    view.ReDraw();
    // The expected growth is 8 more glyphs at the same 42 * 4 bytes per glyph that the first test
    // uses.
    EXPECT_EQ(view.vertex_buffers[S::dimension_text].capacity, before + 8 * 42 * 4);
    EXPECT_EQ(view.vertex_buffers[S::dimension_line].capacity, VkDeviceSize{4 * 84 * 4});

    if (!device_memory_is_mappable())
        GTEST_SKIP() << "device memory cannot be mapped to check its contents";
    // Builds the expected text on the host from the same model set, dimension settings, camera and
    // window size as the view, with style value 50 and the view's arial15 glyphs.
    std::vector<int32_t> lengths;
    fill_dimension_label_lengths(view.model_set, lengths);
    DimensionArrays expected = make_dimension_arrays(lengths);
    DimensionSettings settings = view.dimension;
    const DimensionView frame{view.nav.camera,
                              DimensionStyle{50.0f, static_cast<float>(view.nav.window_width),
                                             static_cast<float>(view.nav.window_height), view.font_arial15.glyphs}};
    project_dimension_boxes(view.model_set, settings, frame, expected);
    EXPECT_EQ(read_floats(view.vertex_buffers[S::dimension_text], expected.text.size()), expected.text);
}

TEST_F(OverlaysOnWindow, NothingIsBuiltWhileTheWindowHasNoArea)
{
    load("a.stl", {1, 2, 3});
    fit_and_draw();
    // Both slots are emptied first, so "still empty" below can only mean that the builder made
    // nothing.
    release_slot(view, S::coordinate_text);
    release_slot(view, S::dimension_line);
    const int32_t width = view.nav.window_width;
    // A width of 0 gives the window no area. The height is left as it was.
    view.nav.window_width = 0;
    view.prepare_vertex_buffer_coordinate_text();
    view.prepare_vertex_buffer_dimension();
    EXPECT_TRUE(view.vertex_buffers[S::coordinate_text].empty());
    EXPECT_TRUE(view.vertex_buffers[S::dimension_line].empty());
    // With the width restored, the same calls fill both slots again, and coordinate_text goes back
    // to the 504 bytes of the first test.
    view.nav.window_width = width;
    view.prepare_vertex_buffer_coordinate_text();
    view.prepare_vertex_buffer_dimension();
    EXPECT_EQ(view.vertex_buffers[S::coordinate_text].capacity, 504u);
    EXPECT_FALSE(view.vertex_buffers[S::dimension_line].empty());
}

// A view whose renderer was never brought up has no device to allocate on. Each builder must
// return with its slot left empty, and the logo glyph count must stay 0.
TEST(OverlaysBeforeBringUp, BuildersOnlyLeaveTheSlotsEmpty)
{
    CZemriView view;
    // A window size is set so that only the missing renderer, not a window without area, keeps the
    // slots empty.
    view.nav.window_width = 640;
    view.nav.window_height = 480;
    view.prepare_vertex_buffer_coordinate();
    view.prepare_vertex_buffer_origin();
    view.prepare_vertex_buffer_coordinate_text();
    view.prepare_vertex_buffer_origin_text();
    view.prepare_vertex_buffer_logo();
    view.prepare_vertex_buffer_bounding();
    view.prepare_vertex_buffer_bounding_pick_file();
    view.prepare_vertex_buffer_bounding_pick_facet_A();
    view.prepare_vertex_buffer_bounding_pick_facet_B();
    view.prepare_vertex_buffer_dimension();
    for (const GpuBuffer& slot : view.vertex_buffers.entries)
        EXPECT_TRUE(slot.empty());
    EXPECT_EQ(view.logo_glyph_count, 0);
}

} // namespace
