/*
 * Turns the display, dimension, draft, measurement and section settings into the list of overlay
 * draws, each naming a pipeline, a vertex slot, a first vertex and count, a viewport, and
 * optionally a push block. overlay_draws appends the groups in ascending order value 1 to 11, so
 * the list comes out sorted by order. box_draw_range and add_dimensions address per-box slots laid
 * out as the box of all models, the box of the selected model, then one box per model.
 * overlay_vertex_stride and overlay_draw_fits let a caller check a draw's vertex range against the
 * bytes its slot holds.
 */
#include "render/overlay_draws.h"

#include "shaders/uniform_fill.h"

#include <glm/vec4.hpp>

#include <algorithm>

namespace {

using S = VertexBufferSlot;

constexpr int32_t kGizmoPipeline = 20;
constexpr int32_t kGizmoLettersPipeline = 21;
constexpr int32_t kOriginPipeline = 22;
constexpr int32_t kOriginLettersPipeline = 23;
constexpr int32_t kBoxPipeline = 24;
constexpr int32_t kCaptionPipeline = 26;
constexpr int32_t kGradationBarPipeline = 29;
constexpr int32_t kGradationLabelsPipeline = 30;
constexpr int32_t kPickSurfacePipeline = 33;
constexpr int32_t kMeasurePointPipeline = 45;
constexpr int32_t kMeasureLinePipeline = 46;
constexpr int32_t kMeasureSurfacePipeline = 47;
constexpr int32_t kMeasureCirclePipeline = 48;
constexpr int32_t kDimensionLinePipeline = 49;
constexpr int32_t kDimensionFillPipeline = 50;
constexpr int32_t kDimensionTextPipeline = 51;

// Vertices per bounding box, per glyph and for the whole gradation bar; box and glyph counts are
// multiplied by these.
constexpr uint32_t kBoxVertices = 24;
constexpr uint32_t kGlyphVertices = 6;
constexpr uint32_t kGradationBarVertices = 96;

const glm::vec4 kYellow(1.0f, 1.0f, 0.0f, 1.0f);
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kBlue(0.0f, 0.0f, 1.0f, 1.0f);

// Zero and negative counts become 0; it takes int64_t so that summed label lengths can be passed.
uint32_t count_of(int64_t n) { return n > 0 ? static_cast<uint32_t>(n) : 0u; }

OverlayDraw plain(int32_t order, int32_t pipeline, S slot, uint32_t first, uint32_t count,
                  OverlayViewport viewport = OverlayViewport::full_window)
{
    // A draw without a push block: pushes is false and the push constants are zeroed.
    return OverlayDraw{order, pipeline, slot, first, count, viewport, false, PushConstants{}};
}

// The measurement groups push their colour with the section of the moment (type 0 without one).
OverlayDraw measurement(int32_t pipeline, S slot, uint32_t count, const glm::vec4& colour,
                        const SectionSettings& section, const OverlayScene& scene)
{
    // Every measurement draw has order 8, starts at vertex 0 of its slot and pushes normal
    // direction +1.
    OverlayDraw d = plain(8, pipeline, slot, 0, count);
    d.pushes = true;
    d.push = make_push_constants(colour, scene.union_size, section.section_plane, section.section_position,
                                 section_inverse_sign(section.section_inverse != 0), 1.0f);
    return d;
}

void add_measurement(std::vector<OverlayDraw>& out, const MeasureState& measure, const SectionSettings& section,
                     const OverlayScene& scene)
{
    const int32_t m = measure.measure_mode;
    const int32_t t = measure.measure_step;
    // Points: t vertices, one per step taken. Example: mode 3 at step 4 draws 4 points twice,
    // yellow then red.
    if ((m == 1 && t == 1) || (m >= 2 && m <= 8 && t >= 1)) {
        // A yellow dot, then a smaller red one over it.
        out.push_back(measurement(kMeasurePointPipeline, S::measure_point, count_of(t), kYellow, section, scene));
        out.push_back(measurement(kMeasurePointPipeline, S::measure_point, count_of(t), kRed, section, scene));
    }
    if ((m == 3 && t >= 1) || (m == 7 && t >= 2) || (m == 8 && t >= 1)) {
        uint32_t count = 0;
        // Mode 7 has 2 vertices at step 2 and 4 at step 3; modes 3 and 8 have 2 at step 2 and 4 at
        // step 4. Any other step adds a draw of count 0, which overlay_draw_fits reports as not
        // fitting.
        if (m == 7) {
            count = t == 2 ? 2 : t == 3 ? 4 : 0;
        } else {
            count = t == 2 ? 2 : t == 4 ? 4 : 0;
        }
        out.push_back(measurement(kMeasureLinePipeline, S::measure_select_line, count, kYellow, section, scene));
    }
    if ((m == 2 && t == 2) || (m == 3 && t == 4) || (m == 4 && t == 2) || (m == 8 && t == 4)) {
        // The result line: 6 vertices in mode 3, otherwise 2.
        out.push_back(measurement(kMeasureLinePipeline, S::measure_line, m == 3 ? 6 : 2, kBlue, section, scene));
    }
    if ((m == 4 && t == 2) || (m == 9 && t >= 1)) {
        // Mode 4 at step 2 has 3 vertices; mode 9 has 3 at step 1, 6 at step 2 and 0 beyond.
        const uint32_t count = m == 4 ? 3 : t == 1 ? 3 : t == 2 ? 6 : 0;
        out.push_back(measurement(kMeasureSurfacePipeline, S::measure_surface, count, kYellow, section, scene));
    }
    if ((m == 5 || m == 6) && t == 3) {
        // A fixed 360-vertex circle in modes 5 and 6 at step 3.
        out.push_back(measurement(kMeasureCirclePipeline, S::measure_circle, 360, kBlue, section, scene));
    }
}

// Which box's dimensions are drawn: 0 all models, 1 the selected model, 2 each model, -1 none.
int32_t dimension_range(const DimensionSettings& dimension, int32_t selected_model)
{
    // The first setting that is on wins: all, then selected (only with a selection), then each.
    if (dimension.dimension_all == 1)
        return 0;
    if (dimension.dimension_selected == 1 && selected_model != -1)
        return 1;
    if (dimension.dimension_each == 1)
        return 2;
    return -1;
}

// Sum of the label lengths from entry `from` to `to` - 1, over the entries there are.
uint32_t label_glyphs(const std::vector<int32_t>& lengths, size_t from, size_t to)
{
    // Summed in int64_t with negative lengths counted as 0; a range past the end, or with from >=
    // to, sums nothing.
    int64_t sum = 0;
    for (size_t i = from; i < std::min(to, lengths.size()); ++i)
        sum += std::max(lengths[i], 0);
    return count_of(sum);
}

void add_dimensions(std::vector<OverlayDraw>& out, const DimensionSettings& dimension, const OverlayScene& scene)
{
    const int32_t range = dimension_range(dimension, scene.selected_model);
    if (range < 0)
        return;
    const uint32_t n = count_of(scene.model_count);
    // First vertex and count of a part whose dimensions take `per_box` vertices each box.
    auto part = [&](int32_t pipeline, S slot, uint32_t per_box) {
        // Example: range 2 with n = 3 and per_box 42 gives first 84, count 126; range 1 gives
        // first 42, count 42.
        const uint32_t first = range == 0 ? 0 : range == 1 ? per_box : 2 * per_box;
        const uint32_t count = range == 2 ? per_box * n : per_box;
        out.push_back(plain(10, pipeline, slot, first, count));
    };
    // The four fixed-size parts of a box: 42 line, 18 fill, 30 frame and 18 letter vertices; the
    // frame reuses the line pipeline.
    part(kDimensionLinePipeline, S::dimension_line, 42);
    part(kDimensionFillPipeline, S::dimension_label_fill, 18);
    part(kDimensionLinePipeline, S::dimension_frame, 30);
    part(kDimensionTextPipeline, S::dimension_letter, 18);
    const std::vector<int32_t>& lengths = dimension.dimension_label_lengths;
    // Each box has three labels. Example: range 1 takes labels 3 to 5, starting after the glyphs
    // of labels 0 to 2; range 2 with n = 3 takes labels 6 to 14.
    const size_t box_end = range == 2 ? 3 * (static_cast<size_t>(n) + 2) : 3 * (static_cast<size_t>(range) + 1);
    const size_t box_start = 3 * static_cast<size_t>(range);
    out.push_back(plain(10, kDimensionTextPipeline, S::dimension_text,
                        kGlyphVertices * label_glyphs(lengths, 0, box_start),
                        kGlyphVertices * label_glyphs(lengths, box_start, box_end)));
}

} // namespace

std::vector<OverlayDraw> overlay_draws(const DisplaySettings& display, const DimensionSettings& dimension,
                                       const DraftSettings& draft, const MeasureState& measure,
                                       const SectionSettings& section, const OverlayScene& scene)
{
    std::vector<OverlayDraw> out;
    if (display.show_coordinate) {
        // Only the gizmo axes use the gizmo_square viewport; their letters are drawn over the full
        // window.
        out.push_back(plain(1, kGizmoPipeline, S::coordinate, 0, 6, OverlayViewport::gizmo_square));
        out.push_back(plain(2, kGizmoLettersPipeline, S::coordinate_text, 0, 18));
    }
    if (display.show_origin) {
        out.push_back(plain(3, kOriginPipeline, S::origin, 0, 6));
        out.push_back(plain(4, kOriginLettersPipeline, S::origin_text, 0, 18));
    }
    if (display.show_logo) {
        out.push_back(plain(5, kCaptionPipeline, S::logo, 0, kGlyphVertices * count_of(scene.logo_glyph_count)));
    }
    if (draft.draft_axis != 0) {
        // The bar and its labels are both confined to the gradation panel.
        out.push_back(plain(6, kGradationBarPipeline, S::draft_gradationbar, 0, kGradationBarVertices,
                            OverlayViewport::gradation_panel));
        out.push_back(plain(7, kGradationLabelsPipeline, S::draft_gradationbar_text, 0,
                            kGlyphVertices * count_of(scene.gradationbar_glyph_count), OverlayViewport::gradation_panel));
    }
    if (measure.measure_mode != 0) {
        add_measurement(out, measure, section, scene);
    }
    if (const std::optional<BoxRange> boxes =
            box_draw_range(display.bounding_mode, scene.selected_model, scene.model_count)) {
        out.push_back(plain(9, kBoxPipeline, S::bounding, boxes->first, boxes->count));
    }
    // Dimensions are skipped without models, whatever the dimension settings.
    if (scene.model_count > 0) {
        add_dimensions(out, dimension, scene);
    }
    if (section.section_plane != 0) {
        // Six vertices per model; plane 0 is pushed in place of the section plane and the colour
        // is all zeros, while position and side still follow the section.
        OverlayDraw surface = plain(11, kPickSurfacePipeline, S::section_picksurface, 0, 6 * count_of(scene.model_count));
        surface.pushes = true;
        // Invisible and not clipped, but it writes the section plane's depth where it lies in front.
        surface.push = make_push_constants(glm::vec4(0.0f), scene.union_size, 0, section.section_position,
                                           section_inverse_sign(section.section_inverse != 0), 1.0f);
        out.push_back(surface);
    }
    return out;
}

std::optional<BoxRange> box_draw_range(int32_t bounding_mode, int32_t selected_model, int32_t model_count)
{
    // No models means no boxes, for every mode.
    if (model_count <= 0)
        return std::nullopt;
    switch (bounding_mode) {
    case 1: return BoxRange{0, kBoxVertices};
    case 2:
        // Mode 2 needs a selection; selected_model -1 stands for none.
        if (selected_model == -1)
            return std::nullopt;
        return BoxRange{kBoxVertices, kBoxVertices};
    // Example: mode 3 with 4 models gives first 48, count 96.
    case 3: return BoxRange{2 * kBoxVertices, kBoxVertices * count_of(model_count)};
    default: return std::nullopt;
    }
}

uint32_t overlay_vertex_stride(VertexBufferSlot slot)
{
    switch (slot) {
    case S::coordinate:
    case S::origin:
    case S::bounding:
    case S::bounding_pick_file:
    case S::bounding_pick_facet_A:
    case S::bounding_pick_facet_B:
    case S::section_base_line_B_pick_file:
    case S::section_picksurface:
    case S::measure_surface: return 24; // three positions with three colours or three normals
    case S::coordinate_text:
    case S::origin_text:
    case S::logo:
    case S::draft_gradationbar_text:
    case S::dimension_letter:
    case S::dimension_text: return 28; // glyph vertices: position, texture position, colour
    case S::draft_gradationbar: return 20;
    case S::measure_point:
    case S::measure_line:
    case S::measure_circle:
    case S::measure_select_line: return 12;
    case S::dimension_line:
    case S::dimension_label_fill:
    case S::dimension_frame: return 8;
    default: return 0;
    }
}

bool overlay_draw_fits(const OverlayDraw& draw, const GpuBuffer& slot)
{
    // A zero count or an empty slot never fits.
    if (draw.count == 0 || slot.empty())
        return false;
    // Example: bounding mode 3 with 4 models needs (48 + 96) x 24 = 3456 bytes. The sum is formed
    // in VkDeviceSize, so first + count cannot wrap in 32 bits.
    const VkDeviceSize end = (static_cast<VkDeviceSize>(draw.first) + draw.count) * overlay_vertex_stride(draw.slot);
    return end <= slot.capacity;
}
