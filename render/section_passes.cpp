// The section plane's buffers: the compute pass that cuts every facet by the plane (the program
// computes the segments; the pass records, submits and waits), the pick surface of the models'
// cuts, and the reference lines with their pick variant.
#include "view/zemri_view.h"

#include "overlays/section_overlays.h"
#include "shaders/uniform_fill.h"
#include "view/release_slot.h"

#include <span>

namespace {

ReferenceBox reference_box(const Box3& box)
{
    return ReferenceBox{box.min, box.max, box.max_size};
}

} // namespace

void CZemriView::prepare_vertex_buffer_section_compute_shader()
{
    constexpr std::u16string_view description =
        u"頂点バッファの作成 (断面計算)   コンピュートパイプラインで断面線、断面ピック用サーフェスを計算させる";
    trace(TraceArrow::enter, u"4-4-Ib", u"prepare_vertex_buffer_section_compute_shader", description);
    // The program reads the plane, its position and, along the plane's normal axis, the size that
    // scales its tolerance at the plane. That size is 0 here: a vertex is on the plane only when it
    // lies exactly on it.
    const PushConstants push = make_push_constants(glm::vec4(0.0f), glm::vec3(0.0f), section.section_plane,
                                                   section.section_position,
                                                   section_inverse_sign(section.section_inverse != 0), 1.0f);
    run_compute_pass(compute_section, &push);
    trace(TraceArrow::leave, u"4-4-Ib", u"prepare_vertex_buffer_section_compute_shader", description);
}

void CZemriView::prepare_vertex_buffer_section_picksurface()
{
    const size_t models = model_set.model_count > 0 ? size_t(model_set.model_count) : 0;
    upload_step(u"4-4-I-2", u"prepare_vertex_buffer_section_picksurface", u"頂点バッファの作成（断面ピック用サーフェス）",
                section_picksurface_vertices(
                    std::span<const float[kPickQuadFloats]>(model_set.section_pick_quad, models)),
                kUsageVertex, VertexBufferSlot::section_picksurface);
}

void CZemriView::prepare_vertex_buffer_section_base_line_B()
{
    upload_step(u"4-4-I-3B", u"prepare_vertex_buffer_section_base_line_B", u"頂点バッファの作成（断面線-基準線）",
                section_reference_lines(section.section_plane, section.section_position,
                                        reference_box(model_set.union_box), section.section_base_line_colour),
                kUsageVertex, VertexBufferSlot::section_base_line);
    // The pick variant moves with the lines, so that a pick meets them where they are drawn.
    prepare_vertex_buffer_section_base_line_B_pick_file();
}

void CZemriView::prepare_vertex_buffer_section_base_line_B_pick_file()
{
    upload_step(u"4-4-I-3B-select", u"prepare_vertex_buffer_section_base_line_B_pick_file",
                u"頂点バッファの作成（Pick_File用-断面線-基準線）",
                section_reference_lines_pick(section.section_plane, section.section_position,
                                             reference_box(model_set.union_box)),
                kUsageVertex, VertexBufferSlot::section_base_line_B_pick_file);
}

void CZemriView::recompute_section_picksurface()
{
    if (section.section_plane == 0 || model_set.model_count == 0) {
        return;
    }
    model_set.compute_section(section.section_plane, section.section_position);
    release_slot(*this, VertexBufferSlot::section_picksurface);
    // A section without segments leaves the slot empty: nothing draws it then.
    if (model_set.section_segment_total != 0) {
        prepare_vertex_buffer_section_picksurface();
    }
}
