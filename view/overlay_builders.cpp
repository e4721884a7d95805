// The view's overlay builders: each computes its array from the settings, the cameras, the window
// size, the store and the fonts (overlays/) and uploads it whole into its slot, which is created
// for the first upload and made again when the array outgrew it. Nothing is built before the
// renderer is up or while the window has no area: the rebuild when it has one builds from the
// settings of the moment.
#include "overlays/axis_aids.h"
#include "overlays/bounding_boxes.h"
#include "overlays/dimension_layout.h"
#include "render/projection.h"
#include "view/zemri_view.h"

#include <span>
#include <string_view>

namespace {

// Checked at each builder's entry, so every builder here does nothing before vulkan_ready or while
// the width or height is zero.
bool may_build(const CZemriView& view)
{
    return view.vulkan_ready && window_has_area(view.nav.window_width, view.nav.window_height);
}

void upload(CZemriView& view, std::span<const float> values, VertexBufferSlot slot)
{
    // The whole array goes up in one call, its byte size taken from the span (element count times
    // sizeof(float)).
    view.prepare_vertex_buffer_upload_float(values.data(), values.size_bytes(), 1, kUsageVertex,
                                            view.vertex_buffers[slot]);
}

// The overlay functions take the window size as float.
float width_of(const CZemriView& view) { return static_cast<float>(view.nav.window_width); }
float height_of(const CZemriView& view) { return static_cast<float>(view.nav.window_height); }

// A builder between its trace lines: the body runs only when the view may build.
template <typename Body>
void traced_builder(CZemriView& view, std::u16string_view step, std::u16string_view name,
                    std::u16string_view description, Body body)
{
    // The enter line is written even when the body is skipped, so a skipped build leaves an enter
    // without a leave in the trace.
    view.trace(TraceArrow::enter, step, name, description);
    if (!may_build(view)) {
        return;
    }
    // The body runs synchronously here, which is why the callers' lambdas can capture by
    // reference.
    body();
    view.trace(TraceArrow::leave, step, name, description);
}

void build_boxes(CZemriView& view, std::u16string_view step, std::u16string_view name,
                 std::u16string_view description, BoxColourPolicy policy, VertexBufferSlot slot)
{
    traced_builder(view, step, name, description, [&] {
        // The four box builders differ only in the colour policy and the target slot; the geometry
        // comes from the same model_set.
        upload(view, bounding_box_array(view.model_set, policy, view.display.bounding_colour), slot);
    });
}

} // namespace

void CZemriView::prepare_vertex_buffer_coordinate()
{
    // Every builder passes a step code, its own name and a description to the trace.
    traced_builder(*this, u"4-4-A", u"prepare_vertex_buffer_coordinate", u"頂点バッファの作成（座標系）", [this] {
        upload(*this, gizmo_lines(display.gizmo_axis_length, display.axis_colour), VertexBufferSlot::coordinate);
    });
}

void CZemriView::prepare_vertex_buffer_origin()
{
    traced_builder(*this, u"4-4-B", u"prepare_vertex_buffer_origin", u"頂点バッファの作成（座標軸）", [this] {
        // The origin axes use their own length setting but the same axis colour as the gizmo.
        upload(*this, origin_lines(display.origin_axis_length, display.axis_colour), VertexBufferSlot::origin);
    });
}

void CZemriView::prepare_vertex_buffer_coordinate_text()
{
    traced_builder(*this, u"4-4-C-1", u"prepare_vertex_buffer_coordinate_text", u"頂点バッファの作成 （座標系(文字)）",
                   [this] {
                       // Gizmo letters are placed through the gizmo camera and the window size, so
                       // they depend on both.
                       upload(*this,
                              gizmo_letters(nav.gizmo_camera, display.gizmo_axis_length, font_times14.glyphs,
                                            width_of(*this), height_of(*this)),
                              VertexBufferSlot::coordinate_text);
                   });
}

void CZemriView::prepare_vertex_buffer_origin_text()
{
    traced_builder(*this, u"4-4-C-2", u"prepare_vertex_buffer_origin_text", u"頂点バッファの作成 （座標軸(文字)）",
                   [this] {
                       // Origin letters go through the main camera instead, so they follow
                       // navigation of the scene.
                       upload(*this,
                              origin_letters(nav.camera, display.origin_axis_length, font_times14.glyphs,
                                             width_of(*this), height_of(*this)),
                              VertexBufferSlot::origin_text);
                   });
}

void CZemriView::prepare_vertex_buffer_logo()
{
    traced_builder(*this, u"4-4-D", u"prepare_vertex_buffer_logo", u"頂点バッファの作成（ロゴ）", [this] {
        const Caption text = caption(font_times20.glyphs, width_of(*this), height_of(*this));
        // The glyph count comes from the same Caption as the uploaded floats, so the stored count
        // and the buffer's contents stay in step.
        logo_glyph_count = text.glyph_count;
        upload(*this, text.floats, VertexBufferSlot::logo);
    });
}

void CZemriView::prepare_vertex_buffer_bounding()
{
    build_boxes(*this, u"4-4-E", u"prepare_vertex_buffer_bounding", u"頂点バッファの作成（バウンディングボックス）",
                BoxColourPolicy::display, VertexBufferSlot::bounding);
}

void CZemriView::prepare_vertex_buffer_bounding_pick_file()
{
    // rebuild_for_selection releases and rebuilds this slot together with the display variant and
    // both facet variants.
    build_boxes(*this, u"4-4-E-select", u"prepare_vertex_buffer_bounding_pick_file",
                u"頂点バッファの作成（Pick_File用 - バウンディングボックス）", BoxColourPolicy::pick_file,
                VertexBufferSlot::bounding_pick_file);
}

void CZemriView::prepare_vertex_buffer_bounding_pick_facet_A()
{
    build_boxes(*this, u"4-4-E-select2", u"prepare_vertex_buffer_bounding_pick_facet_A",
                u"頂点バッファの作成（Pick_facet_A用 - バウンディングボックス）", BoxColourPolicy::pick_facet_A,
                VertexBufferSlot::bounding_pick_facet_A);
}

void CZemriView::prepare_vertex_buffer_bounding_pick_facet_B()
{
    build_boxes(*this, u"4-4-E-select3", u"prepare_vertex_buffer_bounding_pick_facet_B",
                u"頂点バッファの作成（Pick_facet_B用 - バウンディングボックス）", BoxColourPolicy::pick_facet_B,
                VertexBufferSlot::bounding_pick_facet_B);
}

void CZemriView::prepare_vertex_buffer_dimension()
{
    traced_builder(*this, u"4-4-O", u"prepare_vertex_buffer_dimension", u"頂点バッファの作成（寸法線）", [this] {
        // Without models the slots keep what they hold; nothing draws them then.
        if (model_set.model_count == 0) {
            // This return leaves only the lambda: the leave trace line is still written.
            return;
        }
        // Label lengths are filled first because make_dimension_arrays builds its arrays from
        // them.
        fill_dimension_label_lengths(model_set, dimension.dimension_label_lengths);
        DimensionArrays arrays = make_dimension_arrays(dimension.dimension_label_lengths);
        const DimensionView view{nav.camera,
                                 DimensionStyle{dimension.dimension_offset, width_of(*this), height_of(*this),
                                                font_arial15.glyphs}};
        // Projection fills the arrays in place through the main camera, the dimension offset, the
        // window size and the Arial 15 glyphs.
        project_dimension_boxes(model_set, dimension, view, arrays);
        // Five arrays go to five slots: lines, label fills, frames, letters and text each get
        // their own buffer.
        upload(*this, arrays.line, VertexBufferSlot::dimension_line);
        upload(*this, arrays.fill, VertexBufferSlot::dimension_label_fill);
        upload(*this, arrays.frame, VertexBufferSlot::dimension_frame);
        upload(*this, arrays.letter, VertexBufferSlot::dimension_letter);
        upload(*this, arrays.text, VertexBufferSlot::dimension_text);
    });
}
