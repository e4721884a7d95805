// Which overlays a recording draws, with which pipeline, slot, range and viewport, and the rule
// that keeps an empty slot, a zero count or a range past the buffer out of the recording.
#include "render/overlay_draws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using S = VertexBufferSlot;

// Bundles the six inputs of overlay_draws at their default values, so a test sets only the fields
// its case is about; draws() recomputes the list on each call.
struct Settings {
    DisplaySettings display;
    DimensionSettings dimension;
    DraftSettings draft;
    MeasureState measure;
    SectionSettings section;
    OverlayScene scene;

    std::vector<OverlayDraw> draws() const { return overlay_draws(display, dimension, draft, measure, section, scene); }
};

// A draw as (order, pipeline, slot, first, count).
struct Row {
    // These are the fields compared as a whole; viewport and push constants are checked separately
    // where a test needs them.
    int32_t order;
    int32_t pipeline;
    S slot;
    uint32_t first;
    uint32_t count;

    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r)
{
    return out << "{" << r.order << ", " << r.pipeline << ", slot " << static_cast<int>(r.slot) << ", " << r.first
               << ", " << r.count << "}";
}

std::vector<Row> rows(const std::vector<OverlayDraw>& draws)
{
    std::vector<Row> out;
    for (const OverlayDraw& d : draws)
        out.push_back({d.order, d.pipeline, d.slot, d.first, d.count});
    return out;
}

// A scene of n models, model 1 selected, whose labels are 8 characters long but for box 1's Z (12).
Settings with_models(int32_t n)
{
    // Boxes are laid out as box 0 for all models, box 1 for the selected one and boxes 2..n+1 for
    // each model, with three labels apiece, so index 5 is box 1's third label.
    Settings s;
    s.scene.model_count = n;
    s.scene.selected_model = 1;
    s.scene.logo_glyph_count = 16;
    s.dimension.dimension_label_lengths.assign(3 * (static_cast<size_t>(n) + 2), 8);
    s.dimension.dimension_label_lengths[5] = 12;
    return s;
}

// The same without the gizmo and the caption, boxes and dimensions off: only what a case turns on.
Settings bare(int32_t n)
{
    Settings s = with_models(n);
    s.display.show_coordinate = 0;
    s.display.show_logo = 0;
    s.display.bounding_mode = 0;
    s.dimension.dimension_selected = 0;
    return s;
}

TEST(OverlayDraws, TheDefaultsDrawTheGizmoCaptionSelectedBoxAndItsDimensions)
{
    const Settings s = with_models(3);
    // Vertex counts come from fixed sizes: 6 per glyph (caption 18 = 3 glyphs, logo 96 = 16
    // glyphs) and 24 per box. Each box has 42 line, 18 fill, 30 frame and 18 letter vertices, so
    // box 1 starts one box in. Its text starts after box 0's 24 characters and covers 8 + 8 + 12 =
    // 28.
    const std::vector<Row> expected = {
        {1, 20, S::coordinate, 0, 6},        {2, 21, S::coordinate_text, 0, 18}, {5, 26, S::logo, 0, 96},
        {9, 24, S::bounding, 24, 24},        {10, 49, S::dimension_line, 42, 42}, {10, 50, S::dimension_label_fill, 18, 18},
        {10, 49, S::dimension_frame, 30, 30}, {10, 51, S::dimension_letter, 18, 18},
        {10, 51, S::dimension_text, 6 * 24, 6 * 28},
    };
    const std::vector<OverlayDraw> draws = s.draws();
    EXPECT_EQ(rows(draws), expected);
    // Only the gizmo is drawn into the square viewport, and no default draw carries push
    // constants.
    EXPECT_EQ(draws[0].viewport, OverlayViewport::gizmo_square);
    for (size_t i = 1; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].viewport, OverlayViewport::full_window) << i;
        EXPECT_FALSE(draws[i].pushes) << i;
    }
}

TEST(OverlayDraws, WithoutModelsNoBoxOrDimensionAndAnEmptyPickSurface)
{
    // With no models, the default box and dimension draws vanish. The section plane still adds a
    // pick surface at order 11 with a count of 0, and overlay_draw_fits is what keeps such a draw
    // out of a recording.
    Settings s = with_models(0);
    s.display.show_origin = 1;
    s.section.section_plane = 2;
    const std::vector<Row> expected = {
        {1, 20, S::coordinate, 0, 6}, {2, 21, S::coordinate_text, 0, 18}, {3, 22, S::origin, 0, 6},
        {4, 23, S::origin_text, 0, 18}, {5, 26, S::logo, 0, 96},     {11, 33, S::section_picksurface, 0, 0},
    };
    EXPECT_EQ(rows(s.draws()), expected);
}

TEST(OverlayDraws, BoxesByTheBoxMode)
{
    struct Case {
        int32_t mode;
        int32_t selected;
        std::vector<Row> boxes;
    } const cases[] = {
        {0, 1, {}},
        {1, 1, {{9, 24, S::bounding, 0, 24}}},
        {2, 1, {{9, 24, S::bounding, 24, 24}}},
        {2, -1, {}},
        {3, -1, {{9, 24, S::bounding, 48, 120}}},
    };
    // Mode 1 draws box 0. Mode 2 draws the selected box 1, and nothing without a selection. Mode 3
    // draws boxes 2..6 of the five models (first 2 × 24, count 5 × 24) whether or not one is
    // selected.
    for (const Case& c : cases) {
        Settings s = bare(5);
        s.display.bounding_mode = c.mode;
        s.scene.selected_model = c.selected;
        EXPECT_EQ(rows(s.draws()), c.boxes) << "mode " << c.mode << " selected " << c.selected;
    }
}

TEST(OverlayDraws, DimensionRangesAllBeatsSelectedBeatsEach)
{
    // Five models; box 1's labels 8 + 8 + 12 characters, every other label 8.
    struct Case {
        const char* name;
        uint8_t all, selected, each;
        int32_t selected_model;
        uint32_t first[4]; // lines, fill, frame, letters
        uint32_t count[4];
        uint32_t text_first, text_count;
    } const cases[] = {
        {"all", 1, 1, 1, 1, {0, 0, 0, 0}, {42, 18, 30, 18}, 0, 6 * 24},
        {"selected", 0, 1, 1, 1, {42, 18, 30, 18}, {42, 18, 30, 18}, 6 * 24, 6 * 28},
        {"selected without a selection falls to each", 0, 1, 1, -1, {84, 36, 60, 36}, {210, 90, 150, 90},
         6 * 52, 6 * 120},
        {"each", 0, 0, 1, 1, {84, 36, 60, 36}, {210, 90, 150, 90}, 6 * 52, 6 * 120},
    };
    const S parts[4] = {S::dimension_line, S::dimension_label_fill, S::dimension_frame, S::dimension_letter};
    const int32_t pipelines[5] = {49, 50, 49, 51, 51};
    // All, with the other two flags also on, takes box 0. Selected takes box 1 and falls back to
    // each without a selection. Each takes boxes 2..6: lines from 2 × 42 with 5 × 42 = 210, and
    // text from 6 × (24 + 28) covering 6 × 5 × 24.
    for (const Case& c : cases) {
        Settings s = bare(5);
        s.dimension.dimension_all = c.all;
        s.dimension.dimension_selected = c.selected;
        s.dimension.dimension_each = c.each;
        s.scene.selected_model = c.selected_model;
        std::vector<Row> expected;
        for (int p = 0; p < 4; ++p)
            expected.push_back({10, pipelines[p], parts[p], c.first[p], c.count[p]});
        expected.push_back({10, 51, S::dimension_text, c.text_first, c.text_count});
        EXPECT_EQ(rows(s.draws()), expected) << c.name;
    }

    // The selected model's dimensions alone without a selection: nothing is drawn.
    Settings s = bare(5);
    s.dimension.dimension_selected = 1;
    s.scene.selected_model = -1;
    EXPECT_TRUE(s.draws().empty());
}

TEST(OverlayDraws, MeasurementMarksByModeAndStep)
{
    const glm::vec4 yellow(1, 1, 0, 1), red(1, 0, 0, 1), blue(0, 0, 1, 1);
    struct Mark {
        int32_t pipeline;
        S slot;
        uint32_t count;
        glm::vec4 colour;
    };
    // Each step's picked points are drawn twice with pipeline 45, yellow then red, with as many
    // vertices as the step number.
    auto points = [&](uint32_t t) {
        return std::vector<Mark>{{45, S::measure_point, t, yellow}, {45, S::measure_point, t, red}};
    };
    auto plus = [](std::vector<Mark> a, std::vector<Mark> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The cases fix the rule per mode by example. Mode 1 shows points only at step 1. Mode 3's
    // select line has 2, 0 and 4 vertices at steps 2, 3 and 4. Mode 5 adds a 360-vertex circle,
    // and mode 9 draws only a surface of 3 vertices per step.
    struct Case {
        int32_t mode;
        int32_t step;
        std::vector<Mark> marks;
    } const cases[] = {
        {1, 0, {}},
        {1, 1, points(1)},
        {1, 2, {}},
        {2, 1, points(1)},
        {2, 2, plus(points(2), {{46, S::measure_line, 2, blue}})},
        {3, 2, plus(points(2), {{46, S::measure_select_line, 2, yellow}})},
        {3, 3, plus(points(3), {{46, S::measure_select_line, 0, yellow}})},
        {3, 4, plus(points(4), {{46, S::measure_select_line, 4, yellow}, {46, S::measure_line, 6, blue}})},
        {4, 2, plus(points(2), {{46, S::measure_line, 2, blue}, {47, S::measure_surface, 3, yellow}})},
        {5, 3, plus(points(3), {{48, S::measure_circle, 360, blue}})},
        {6, 2, points(2)},
        {7, 2, plus(points(2), {{46, S::measure_select_line, 2, yellow}})},
        {7, 3, plus(points(3), {{46, S::measure_select_line, 4, yellow}})},
        {8, 4, plus(points(4), {{46, S::measure_select_line, 4, yellow}, {46, S::measure_line, 2, blue}})},
        {9, 1, {{47, S::measure_surface, 3, yellow}}},
        {9, 2, {{47, S::measure_surface, 6, yellow}}},
    };
    for (const Case& c : cases) {
        // bare(0) turns off the gizmo, caption, boxes and dimensions, so only the marks and the
        // section's pick surface remain.
        Settings s = bare(0);
        s.measure.measure_mode = c.mode;
        s.measure.measure_step = c.step;
        s.section.section_plane = 3;
        s.section.section_position = 2.5f;
        s.section.section_inverse = 1;
        s.scene.union_size = glm::vec3(4, 5, 6);
        const std::vector<OverlayDraw> draws = s.draws();
        // The section's pick surface comes last.
        ASSERT_EQ(draws.size(), c.marks.size() + 1) << "mode " << c.mode << " step " << c.step;
        for (size_t i = 0; i < c.marks.size(); ++i) {
            const OverlayDraw& d = draws[i];
            const std::string what = "mode " + std::to_string(c.mode) + " step " + std::to_string(c.step) + " mark " +
                                     std::to_string(i);
            EXPECT_EQ(d.order, 8) << what;
            EXPECT_EQ(d.pipeline, c.marks[i].pipeline) << what;
            EXPECT_EQ(d.slot, c.marks[i].slot) << what;
            EXPECT_EQ(d.count, c.marks[i].count) << what;
            EXPECT_TRUE(d.pushes) << what;
            EXPECT_EQ(d.push.color, c.marks[i].colour) << what;
            EXPECT_EQ(d.push.v4SizeVisible, glm::vec4(4, 5, 6, 0)) << what;
            EXPECT_EQ(d.push.uSectionType, 3u) << what;
            EXPECT_EQ(d.push.fSectionPos, 2.5f) << what;
            // section_inverse 1 yields a section sign of −1 in every mark, and union_size fills
            // the first three size components with w left at 0.
            EXPECT_EQ(d.push.fSectionInverse, -1.0f) << what;
            EXPECT_EQ(d.push.fNormalInverse, 1.0f) << what;
        }
        const OverlayDraw& surface = draws.back();
        EXPECT_EQ(surface.order, 11);
        EXPECT_EQ(surface.push.color, glm::vec4(0.0f));
        // The pick surface keeps the section position but draws unclipped in a zero colour.
        EXPECT_EQ(surface.push.uSectionType, 0u) << "not clipped";
        EXPECT_EQ(surface.push.fSectionPos, 2.5f);
    }
}

TEST(OverlayDraws, TheGradationBarAndItsLabelsStandInTheirPanel)
{
    Settings s = bare(0);
    s.draft.draft_axis = 2;
    s.scene.gradationbar_glyph_count = 45;
    const std::vector<OverlayDraw> draws = s.draws();
    // A draft axis adds the gradation bar's 96 vertices and 6 vertices per label glyph, 45 × 6 =
    // 270.
    const std::vector<Row> expected = {{6, 29, S::draft_gradationbar, 0, 96}, {7, 30, S::draft_gradationbar_text, 0, 270}};
    EXPECT_EQ(rows(draws), expected);
    for (const OverlayDraw& d : draws)
        EXPECT_EQ(d.viewport, OverlayViewport::gradation_panel);
}

TEST(OverlayDraws, OnlyARangeInsideAFilledSlotIsDrawn)
{
    // The second default draw is the caption: 18 vertices from 0.
    const OverlayDraw letters = Settings{}.draws()[1];
    ASSERT_EQ(letters.slot, S::coordinate_text);
    GpuBuffer slot;
    EXPECT_FALSE(overlay_draw_fits(letters, slot)) << "an empty slot";
    // With both handles non-null the slot counts as filled, and the byte capacity decides.
    slot.buffer = reinterpret_cast<VkBuffer>(uintptr_t{1});
    slot.memory = reinterpret_cast<VkDeviceMemory>(uintptr_t{1});
    slot.capacity = 504;
    // The byte size is (first + count) × stride. 504 bytes for 18 vertices is 28 bytes each, 168
    // per six-vertex glyph, and the range must end inside the capacity, so 503 fails.
    EXPECT_TRUE(overlay_draw_fits(letters, slot)) << "three glyphs of 168 bytes";
    slot.capacity = 503;
    EXPECT_FALSE(overlay_draw_fits(letters, slot)) << "a buffer one byte short";
    OverlayDraw none = letters;
    none.count = 0;
    slot.capacity = 504;
    EXPECT_FALSE(overlay_draw_fits(none, slot)) << "no vertices";
    OverlayDraw selected_box{9, 24, S::bounding, 24, 24, OverlayViewport::full_window, false, {}};
    slot.capacity = 296064;
    EXPECT_TRUE(overlay_draw_fits(selected_box, slot));
    // Box vertices take 24 bytes, so 296064 bytes hold 12336 vertices, 514 boxes of 24. A range
    // starting at 12313 therefore ends one vertex past the buffer.
    selected_box.first = 12313;
    EXPECT_FALSE(overlay_draw_fits(selected_box, slot)) << "past the 514 boxes";
    // The picking passes bind their box variants and reference lines by the same rule.
    for (const S pick_slot : {S::bounding_pick_file, S::bounding_pick_facet_A, S::bounding_pick_facet_B}) {
        // The pick box range from vertex 48 over 512 boxes ends at vertex 12336, exactly the
        // buffer's end.
        const OverlayDraw every_box{9, 24, pick_slot, 48, 24 * 512, OverlayViewport::full_window, false, {}};
        EXPECT_TRUE(overlay_draw_fits(every_box, slot));
    }
    const OverlayDraw reference{0, 34, S::section_base_line_B_pick_file, 0, 4, OverlayViewport::full_window, false, {}};
    slot.capacity = 96;
    // Four reference-line vertices at 24 bytes each need 96 bytes.
    EXPECT_TRUE(overlay_draw_fits(reference, slot));
    slot.capacity = 95;
    EXPECT_FALSE(overlay_draw_fits(reference, slot));
}

TEST(OverlayDraws, BoxRangeNeedsModels)
{
    // There is no range without models, even for mode 1's union box. With 2 as the last argument,
    // mode 3 covers boxes 2 and 3: first 2 × 24 and count 2 × 24.
    EXPECT_EQ(box_draw_range(1, -1, 0), std::nullopt);
    EXPECT_EQ(box_draw_range(3, 0, 0), std::nullopt);
    EXPECT_EQ(box_draw_range(3, 0, 2), (BoxRange{48, 48}));
}

} // namespace
