// Recording of the three picking passes into the select image: the scene drawn again with colour
// ids (render/pick_pass_groups.h says which), into the select render pass cleared to white, every
// block scissored to `pick_region`, the pixels the caller will read. Each recording overwrites the
// pick command buffer whole; the caller submits it with ReDraw_pick_file and reads the pixels it
// needs before it records the next pass.
#include "render/debug_labels.h"
#include "render/overlay_draws.h"
#include "render/pick_pass_groups.h"
#include "view/zemri_view.h"

#include <optional>
#include <span>

namespace {

constexpr VkDeviceSize kFacetBytes = 72;            // three vertices of position and normal
constexpr VkDeviceSize kFacetPickColourBytes = 36;  // three RGB colours
constexpr VkDeviceSize kSegmentBytes = 24;          // two points, or two RGB colours
constexpr uint32_t kReferenceLineVertices = 4;

void bind_vertices(VkCommandBuffer cmd, uint32_t binding, const GpuBuffer& buffer, VkDeviceSize offset)
{
    vkCmdBindVertexBuffers(cmd, binding, 1, &buffer.buffer, &offset);
}

// The overlay recording's rule: a slot is bound only while it holds a buffer with the range.
bool slot_holds(const GpuBuffer& buffer, VertexBufferSlot slot, uint32_t first, uint32_t count)
{
    const OverlayDraw draw{0, 0, slot, first, count, OverlayViewport::full_window, false, PushConstants{}};
    return overlay_draw_fits(draw, buffer);
}

struct PassTrace {
    std::u16string_view step;
    std::u16string_view name;
    std::u16string_view description;
};

PassTrace pass_trace(PickPass pass)
{
    switch (pass) {
    case PickPass::file:
        return {u"4-12-B", u"draw_build_cmd_select_file", u"描画コマンドの記録 (セレクトモード : File用)"};
    case PickPass::facet_A:
        return {u"4-12-C", u"draw_build_cmd_select_facet_A", u"描画コマンドの記録 (セレクトモード : Facet_A用)"};
    case PickPass::facet_B:
        return {u"4-12-D", u"draw_build_cmd_select_facet_B", u"描画コマンドの記録 (セレクトモード : Facet_B用)"};
    }
    return {};
}

} // namespace

void CZemriView::draw_build_cmd_select_file(VkCommandBuffer cmd) { record_pick_pass(cmd, PickPass::file); }
void CZemriView::draw_build_cmd_select_facet_A(VkCommandBuffer cmd) { record_pick_pass(cmd, PickPass::facet_A); }
void CZemriView::draw_build_cmd_select_facet_B(VkCommandBuffer cmd) { record_pick_pass(cmd, PickPass::facet_B); }

void CZemriView::record_pick_pass(VkCommandBuffer cmd, PickPass pass)
{
    const PassTrace traced = pass_trace(pass);
    trace(TraceArrow::enter, traced.step, traced.name, traced.description);
    // White means nothing in every pass.
    begin_pass_recording(cmd, renderer.select_render_pass, renderer.select_framebuffer);
    if (model_set.model_count > 0) {
        record_pick_boxes(cmd, pass);
        record_pick_facets(cmd, pass);
        if (section.section_plane != 0) {
            record_pick_section(cmd, pass);
        }
    }
    end_pass_recording(cmd);
    trace(TraceArrow::leave, traced.step, traced.name, traced.description);
}

void CZemriView::open_pick_block(VkCommandBuffer cmd, int32_t pipeline)
{
    open_block(cmd, pipeline);
    // Without a region the pass draws the whole window.
    if (pick_region.empty()) {
        return;
    }
    VkRect2D scissor{};
    scissor.offset = {pick_region.x, pick_region.y};
    scissor.extent = {static_cast<uint32_t>(pick_region.width), static_cast<uint32_t>(pick_region.height)};
    vkCmdSetScissor(cmd, 0, 1, &scissor);
}

void CZemriView::record_pick_boxes(VkCommandBuffer cmd, PickPass pass)
{
    const std::optional<BoxRange> boxes =
        box_draw_range(display.bounding_mode, model_set.selected_model, model_set.model_count);
    const VertexBufferSlot box_slot = pick_box_slot(pass);
    const GpuBuffer& slot = vertex_buffers[box_slot];
    if (!boxes || !slot_holds(slot, box_slot, boxes->first, boxes->count)) {
        return;
    }
    if (debug_switch) {
        begin_label(renderer, cmd, "ActualDraw", 0.4f, 0.3f, 0.2f, 0.1f);
    }
    open_pick_block(cmd, kPickBoxPipeline);
    bind_vertices(cmd, 0, slot, 0);
    vkCmdDraw(cmd, boxes->count, 1, boxes->first, 0);
    if (debug_switch) {
        end_label(renderer, cmd);
    }
}

void CZemriView::record_pick_facets(VkCommandBuffer cmd, PickPass pass)
{
    const ModelSet& m = model_set;
    const GpuBuffer& facets = vertex_buffers[VertexBufferSlot::stl];
    const std::optional<VertexBufferSlot> colour_slot = pick_facet_colour_slot(pass);
    if (facets.empty() || (colour_slot && vertex_buffers[*colour_slot].empty())) {
        return;
    }
    const SectionFields fields =
        section_fields(section.section_plane, section.section_inverse != 0, section.section_position, m.union_box.size);
    bool block_open = false;
    for (const PickFacetGroup& group : pick_facet_groups(pass, display.backface_mode)) {
        if (block_open) {
            bind_pipeline(cmd, group.pipeline);
        } else {
            if (debug_switch) {
                begin_label(renderer, cmd, "ActualDraw", 0.4f, 0.3f, 0.2f, 0.1f);
            }
            open_pick_block(cmd, group.pipeline);
            block_open = true;
        }
        VkDeviceSize first_facet = 0;
        for (int32_t k = 0; k < m.model_count; ++k) {
            const int32_t count = m.model_facet_count[k];
            // A model without facets draws nothing; its offset would point past the buffer's end.
            if (count > 0) {
                push_constants(cmd, pick_facet_push(pass, k, fields, group.normal_inverse));
                bind_vertices(cmd, 0, facets, kFacetBytes * first_facet);
                if (colour_slot) {
                    bind_vertices(cmd, 1, vertex_buffers[*colour_slot], kFacetPickColourBytes * first_facet);
                }
                vkCmdDraw(cmd, static_cast<uint32_t>(count) * 3u, 1, 0, 0);
            }
            first_facet += static_cast<VkDeviceSize>(count);
        }
    }
    if (block_open && debug_switch) {
        end_label(renderer, cmd);
    }
}

void CZemriView::record_pick_section(VkCommandBuffer cmd, PickPass pass)
{
    const ModelSet& m = model_set;
    const SectionFields fields =
        section_fields(section.section_plane, section.section_inverse != 0, section.section_position, m.union_box.size);
    const GpuBuffer& lines = vertex_buffers[VertexBufferSlot::section_line];
    const std::optional<VertexBufferSlot> colour_slot = pick_segment_colour_slot(pass);
    if (!lines.empty() && !(colour_slot && vertex_buffers[*colour_slot].empty())) {
        const float n = section_normal_depth(section.section_plane, section.axis_view_dir);
        open_pick_block(cmd, pick_segment_pipeline(pass, section_line_pipeline(section.section_plane,
                                                                               section.section_inverse != 0, n)));
        VkDeviceSize first_facet = 0;
        for (int32_t k = 0; k < m.model_count; ++k) {
            const int32_t count = m.model_facet_count[k];
            if (count > 0) {
                push_constants(cmd, pick_segment_push(pass, k, fields));
                bind_vertices(cmd, 0, lines, kSegmentBytes * first_facet);
                if (colour_slot) {
                    bind_vertices(cmd, 1, vertex_buffers[*colour_slot], kSegmentBytes * first_facet);
                }
                vkCmdDraw(cmd, static_cast<uint32_t>(count) * 2u, 1, 0, 0);
            }
            first_facet += static_cast<VkDeviceSize>(count);
        }
    }

    // The reference lines carry no facet: only the file pass draws them. Their slot is bound only
    // while it holds a buffer.
    const GpuBuffer& reference = vertex_buffers[VertexBufferSlot::section_base_line_B_pick_file];
    if (pass != PickPass::file || section.show_section_base_lines != 1 ||
        !slot_holds(reference, VertexBufferSlot::section_base_line_B_pick_file, 0, kReferenceLineVertices)) {
        return;
    }
    open_pick_block(cmd, kPickReferenceLinePipeline);
    push_constants(cmd, pick_reference_line_push(fields));
    bind_vertices(cmd, 0, reference, 0);
    vkCmdDraw(cmd, kReferenceLineVertices, 1, 0, 0);
}
