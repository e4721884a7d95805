// Recording of one frame: the render pass cleared to white, the models in the chosen display mode,
// the outline of a facet picked in draft mode and the section lines. Everything the frame shows is
// fixed here; a frame only replays the recorded buffer with the uniforms of the moment.
#include "render/debug_labels.h"
#include "render/model_pass_groups.h"
#include "render/projection.h"
#include "view/zemri_view.h"

#include <span>

namespace {

// With these sizes a model's bytes start at this times the facets of the models before it: after
// models of 10 and 5 facets, the third starts at 15 × 72 = 1080 bytes.
constexpr VkDeviceSize kFacetBytes = 72;      // three vertices of position and normal
// The colour stream is indexed by the same facet count as the facet buffer, so one first_facet
// gives both offsets: facet 15 starts at 15 × 48 = 720 bytes here.
constexpr VkDeviceSize kDraftFacetBytes = 48; // three RGBA colours
constexpr int32_t kOutlineFrontPipeline = 10;
constexpr int32_t kOutlineBackPipeline = 11;
constexpr int32_t kReferenceLinePipeline = 34;

// Every model shares one buffer; the byte offset is what points a draw at one model's facets.
void bind_vertices(VkCommandBuffer cmd, uint32_t binding, const GpuBuffer& buffer, VkDeviceSize offset)
{
    vkCmdBindVertexBuffers(cmd, binding, 1, &buffer.buffer, &offset);
}

} // namespace

// Binds what every block of draws needs: the pipeline, the descriptor set of
// renderer.current_image and a viewport and scissor covering the whole window at depth 0 to 1. It
// binds the set of the image being recorded only because draw_build_cmd_all sets current_image
// before each recording.
void CZemriView::open_block(VkCommandBuffer cmd, int32_t pipeline)
{
    bind_pipeline(cmd, pipeline);
    const VkDescriptorSet set = renderer.swapchain_images[renderer.current_image].descriptor_set;
    vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, renderer.pipeline_layout, 0, 1, &set, 0, nullptr);
    VkViewport viewport{};
    viewport.width = static_cast<float>(nav.window_width);
    viewport.height = static_cast<float>(nav.window_height);
    viewport.maxDepth = 1.0f;
    vkCmdSetViewport(cmd, 0, 1, &viewport);
    VkRect2D scissor{};
    scissor.extent = {static_cast<uint32_t>(nav.window_width), static_cast<uint32_t>(nav.window_height)};
    vkCmdSetScissor(cmd, 0, 1, &scissor);
}

// A pipeline that is not built is skipped and the previous binding stays. Depth-biased pipelines
// get constant, clamp and slope factors of 1.0 set as dynamic state right after the bind.
void CZemriView::bind_pipeline(VkCommandBuffer cmd, int32_t pipeline)
{
    if (!pipeline_built(renderer.pipelines[pipeline]))
        return;
    vkCmdBindPipeline(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, renderer.pipelines[pipeline]);
    if (pipeline_has_depth_bias(pipeline)) {
        vkCmdSetDepthBias(cmd, 1.0f, 1.0f, 1.0f);
    }
}

// Draws every model once per group that model_pass_groups chooses from the display, backface,
// draft and section settings, each with its own push constants and facet offset. Nothing is drawn
// without the facet buffer.
void CZemriView::record_model_pass(VkCommandBuffer cmd)
{
    const ModelSet& m = model_set;
    const GpuBuffer& facets = vertex_buffers[VertexBufferSlot::stl];
    if (facets.empty()) {
        return;
    }
    const SectionFields fields =
        section_fields(section.section_plane, section.section_inverse != 0, section.section_position, m.union_box.size);
    const std::vector<ModelPassGroup> groups =
        model_pass_groups(display.display_mode, display.backface_mode, draft.draft_axis != 0, section.section_plane != 0);
    bool block_open = false;
    for (const ModelPassGroup& g : groups) {
        const bool draft_stream = g.colour == GroupColour::draft_stream;
        // The colour slot depends on the group's pipeline and the draft inversion; it is only used
        // by draft-stream groups, which are skipped while that slot is still empty.
        const GpuBuffer& colours = vertex_buffers[draft_stream_slot(g.pipeline, draft.draft_inverse != 0)];
        if (draft_stream && colours.empty()) {
            continue;
        }
        // Only the first drawn group opens a block; the descriptor set, viewport and scissor stay
        // bound, so later groups only switch the pipeline.
        if (block_open) {
            bind_pipeline(cmd, g.pipeline);
        } else {
            open_block(cmd, g.pipeline);
            block_open = true;
        }
        // Restarts for each group and adds every model's count, zero included: counts 4, 0 and 6
        // give offsets 0, none, then 4 × 72 = 288.
        VkDeviceSize first_facet = 0;
        for (int32_t k = 0; k < m.model_count; ++k) {
            const int32_t count = m.model_facet_count[k];
            // A model without facets draws nothing; its offset would point past the buffer's end.
            if (count > 0) {
                const PushConstants push =
                    model_pass_push(group_colour(g.colour, m.model_colour(k)), fields, g.normal_inverse, g.ghost);
                push_constants(cmd, push);
                bind_vertices(cmd, 0, facets, kFacetBytes * first_facet);
                if (draft_stream) {
                    bind_vertices(cmd, 1, colours, kDraftFacetBytes * first_facet);
                }
                // Three vertices per facet; firstVertex stays 0 because the bound offset already
                // points at the model's first facet.
                vkCmdDraw(cmd, static_cast<uint32_t>(count) * 3u, 1, 0, 0);
            }
            first_facet += static_cast<VkDeviceSize>(count);
        }
    }
}

// Draws the one facet picked in draft mode in the marker colour, from the same facet buffer at
// that facet's offset.
void CZemriView::record_draft_pick_outline(VkCommandBuffer cmd)
{
    const ModelSet& m = model_set;
    // -1 in either field means no facet is picked.
    if (m.draft_pick_model == -1 || m.draft_pick_facet == -1) {
        return;
    }
    // A pick left from models loaded earlier may name a facet that no longer exists.
    if (!draft_pick_in_range(m.draft_pick_model, m.draft_pick_facet, m.model_count,
                             std::span<const int32_t>(m.model_facet_count.data(), m.model_facet_count.size()))) {
        return;
    }
    const GpuBuffer& facets = vertex_buffers[VertexBufferSlot::stl];
    if (facets.empty()) {
        return;
    }
    const SectionFields fields =
        section_fields(section.section_plane, section.section_inverse != 0, section.section_position, m.union_box.size);
    const glm::vec4 colour(draft.draft_marker_colour, 1.0f);
    // With a model whose first facet is 100 and a pick of facet 3, the offset is 72 × 103 = 7416
    // bytes, and three vertices are drawn from there.
    const VkDeviceSize offset =
        kFacetBytes * (static_cast<VkDeviceSize>(m.first_facet(m.draft_pick_model)) +
                       static_cast<VkDeviceSize>(m.draft_pick_facet));

    open_block(cmd, kOutlineFrontPipeline);
    push_constants(cmd, model_pass_push(colour, fields, 1.0f, false));
    bind_vertices(cmd, 0, facets, offset);
    vkCmdDraw(cmd, 3, 1, 0, 0);
    // The back faces get the outline only in backface mode, through the other pipeline with the
    // normal factor -1.0.
    if (display.backface_mode != 0) {
        bind_pipeline(cmd, kOutlineBackPipeline);
        push_constants(cmd, model_pass_push(colour, fields, -1.0f, false));
        bind_vertices(cmd, 0, facets, offset);
        vkCmdDraw(cmd, 3, 1, 0, 0);
    }
}

// Section lines hold two vertices per facet, so the draw covers total_facet_count × 2 vertices.
// The four-vertex reference lines follow only while show_section_base_lines is 1 and their slot
// holds a buffer.
void CZemriView::record_section_lines(VkCommandBuffer cmd)
{
    const ModelSet& m = model_set;
    const SectionFields fields =
        section_fields(section.section_plane, section.section_inverse != 0, section.section_position, m.union_box.size);
    const GpuBuffer& lines = vertex_buffers[VertexBufferSlot::section_line];
    if (!lines.empty()) {
        // The depth from the plane and the view direction selects, with the plane and inversion,
        // which line pipeline draws.
        const float n = section_normal_depth(section.section_plane, section.axis_view_dir);
        open_block(cmd, section_line_pipeline(section.section_plane, section.section_inverse != 0, n));
        push_constants(cmd, model_pass_push(glm::vec4(section.section_line_colour, 1.0f), fields, 1.0f, false));
        bind_vertices(cmd, 0, lines, 0);
        vkCmdDraw(cmd, static_cast<uint32_t>(m.total_facet_count) * 2u, 1, 0, 0);
    }
    const GpuBuffer& reference = vertex_buffers[VertexBufferSlot::section_base_line];
    if (section.show_section_base_lines == 1 && !reference.empty()) {
        open_block(cmd, kReferenceLinePipeline);
        // The reference lines are pushed with a normal factor of 0.0, unlike the 1.0 of the
        // section lines.
        push_constants(cmd, model_pass_push(glm::vec4(section.section_base_line_colour, 1.0f), fields, 0.0f, false));
        bind_vertices(cmd, 0, reference, 0);
        vkCmdDraw(cmd, 4, 1, 0, 0);
    }
}

// Shared by the normal and the select recordings. The simultaneous-use flag lets a recorded buffer
// be submitted again while an earlier submission is still pending. The render area is the whole
// window from the origin.
void CZemriView::begin_pass_recording(VkCommandBuffer cmd, VkRenderPass render_pass, VkFramebuffer framebuffer)
{
    const RendererState& r = renderer;
    VkCommandBufferBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    begin.flags = VK_COMMAND_BUFFER_USAGE_SIMULTANEOUS_USE_BIT;
    vkBeginCommandBuffer(cmd, &begin);
    // Two labels open here, one outside and one inside the render pass; end_pass_recording closes
    // them in the reverse order.
    if (debug_switch) {
        name_command_buffer(r, cmd, "DrawCommandBuf");
        begin_label(r, cmd, "DrawBegin", 0.4f, 0.3f, 0.2f, 0.1f);
    }

    // Index 0 clears the colour attachment to white and index 1 the depth attachment to 1.0, in
    // the order of the render pass's attachments.
    VkClearValue clear[2]{};
    clear[0].color = {{1.0f, 1.0f, 1.0f, 1.0f}};
    clear[1].depthStencil = {1.0f, 0};
    VkRenderPassBeginInfo pass{};
    pass.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    pass.renderPass = render_pass;
    pass.framebuffer = framebuffer;
    pass.renderArea.extent = {static_cast<uint32_t>(nav.window_width), static_cast<uint32_t>(nav.window_height)};
    pass.clearValueCount = 2;
    pass.pClearValues = clear;
    vkCmdBeginRenderPass(cmd, &pass, VK_SUBPASS_CONTENTS_INLINE);
    if (debug_switch) {
        begin_label(r, cmd, "InsideRenderPass", 8.4f, 7.3f, 6.2f, 7.1f);
    }
}

void CZemriView::end_pass_recording(VkCommandBuffer cmd)
{
    // Every label opened here is closed again, each inside the scope it was opened in.
    if (debug_switch) {
        end_label(renderer, cmd);
    }
    vkCmdEndRenderPass(cmd);
    if (debug_switch) {
        end_label(renderer, cmd);
    }
    vkEndCommandBuffer(cmd);
}

void CZemriView::draw_build_cmd(VkCommandBuffer cmd)
{
    constexpr std::u16string_view description = u"描画コマンドの記録";
    trace(TraceArrow::enter, u"4-12", u"draw_build_cmd", description);
    begin_pass_recording(cmd, renderer.render_pass, renderer.swapchain_images[renderer.current_image].framebuffer);
    // The model draws run only with loaded models; the overlays are recorded either way.
    if (model_set.model_count > 0) {
        record_model_pass(cmd);
        record_draft_pick_outline(cmd);
        if (section.section_plane != 0) {
            record_section_lines(cmd);
        }
    }
    // The overlays follow the model pass here, drawn over it in the same render pass.
    record_overlays(cmd);
    end_pass_recording(cmd);
    trace(TraceArrow::leave, u"4-12", u"draw_build_cmd", description);
}

// Records the buffer of every swapchain image. It leaves current_image at the last recorded index;
// record_every_image resets it to 0 afterwards.
void CZemriView::draw_build_cmd_all()
{
    RendererState& r = renderer;
    // Before the first paint there is nothing to record into; the first paint records from the
    // settings. Without an area nothing is recorded; the resize when the area returns records.
    if (!vulkan_ready || r.swapchain == VK_NULL_HANDLE || !window_has_area(nav.window_width, nav.window_height)) {
        return;
    }
    // A frame still executing may use these command buffers.
    if (!wait_for_frames()) {
        return;
    }
    for (uint32_t i = 0; i < r.swapchain_images.size(); ++i) {
        // An image without a command buffer is skipped, as before allocate_command_buffers has run
        // for it.
        if (r.swapchain_images[i].command_buffer == VK_NULL_HANDLE) {
            continue;
        }
        // open_block and begin_pass_recording read current_image for the descriptor set and the
        // framebuffer, so it must name image i while i is recorded.
        r.current_image = i;
        draw_build_cmd(r.swapchain_images[i].command_buffer);
    }
}
