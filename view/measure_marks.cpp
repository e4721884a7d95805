// The measurement marks on the device: each builder computes its array from the running
// measurement (overlays/measure_overlays.h) and uploads it whole into its slot; an array with
// nothing to show for the mode and step is not uploaded and its slot stays as it is (released by
// the click before the builders run, so empty). The recording draws each slot only in the modes
// and steps that show it.
#include "overlays/measure_overlays.h"
#include "view/release_slot.h"
#include "view/zemri_view.h"

#include <string_view>
#include <vector>

namespace {

constexpr VertexBufferSlot kMarkSlots[] = {VertexBufferSlot::measure_point, VertexBufferSlot::measure_line,
                                           VertexBufferSlot::measure_surface, VertexBufferSlot::measure_circle,
                                           VertexBufferSlot::measure_select_line};

void build_mark(CZemriView& view, std::u16string_view step, std::u16string_view name,
                std::u16string_view description, const std::vector<float>& values, VertexBufferSlot slot)
{
    view.trace(TraceArrow::enter, step, name, description);
    if (!values.empty()) {
        view.prepare_vertex_buffer_upload_float(values.data(), values.size() * sizeof(float), 1, kUsageVertex,
                                                view.vertex_buffers[slot]);
    }
    view.trace(TraceArrow::leave, step, name, description);
}

} // namespace

void CZemriView::prepare_vertex_buffer_measure_point()
{
    build_mark(*this, u"4-4-J", u"prepare_vertex_buffer_measure_point", u"頂点バッファの作成（計測(点)）",
               build_measure_point(measure, result), VertexBufferSlot::measure_point);
}

void CZemriView::prepare_vertex_buffer_measure_line()
{
    build_mark(*this, u"4-4-K", u"prepare_vertex_buffer_measure_line", u"頂点バッファの作成（計測(線)）",
               build_measure_line(measure, result), VertexBufferSlot::measure_line);
}

void CZemriView::prepare_vertex_buffer_measure_surface()
{
    build_mark(*this, u"4-4-L", u"prepare_vertex_buffer_measure_surface", u"頂点バッファの作成（計測(面)）",
               build_measure_surface(measure), VertexBufferSlot::measure_surface);
}

void CZemriView::prepare_vertex_buffer_measure_circle()
{
    build_mark(*this, u"4-4-M", u"prepare_vertex_buffer_measure_circle", u"頂点バッファの作成（計測(円)）",
               build_measure_circle(measure), VertexBufferSlot::measure_circle);
}

void CZemriView::prepare_vertex_buffer_measure_select_line()
{
    build_mark(*this, u"4-4-N", u"prepare_vertex_buffer_measure_select_line",
               u"頂点バッファの作成（計測(選択線)）", build_measure_select_line(measure),
               VertexBufferSlot::measure_select_line);
}

void CZemriView::release_measure_marks()
{
    for (const VertexBufferSlot slot : kMarkSlots) {
        release_slot(*this, slot);
    }
}

void CZemriView::rebuild_measure_marks()
{
    release_measure_marks();
    if (measure.measure_step < 1) {
        return;
    }
    prepare_vertex_buffer_measure_point();
    prepare_vertex_buffer_measure_line();
    prepare_vertex_buffer_measure_surface();
    prepare_vertex_buffer_measure_circle();
    prepare_vertex_buffer_measure_select_line();
}
