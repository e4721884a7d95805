// The rebuild sequences: after a clear function has released what a change invalidates, each
// creates it again in dependency order and records every swapchain image afresh. Nothing is built
// before the first paint brought the renderer up, nor while the window has no area.
#include "render/projection.h"
#include "view/zemri_view.h"

namespace {

bool may_rebuild(const CZemriView& view)
{
    return view.vulkan_ready && window_has_area(view.nav.window_width, view.nav.window_height);
}

// Runs an upload into a slot unless the slot kept its buffer across the clear, which it does only
// while the models it was uploaded from are unchanged.
void upload_unless_kept(CZemriView& view, VertexBufferSlot slot, void (CZemriView::*upload)())
{
    if (view.vertex_buffers[slot].empty()) {
        (view.*upload)();
    }
}

// The last step of every sequence: each image recorded afresh, then frames may be presented.
void record_every_image(CZemriView& view)
{
    view.draw_build_cmd_all();
    view.renderer.current_image = 0;
    view.commands_recorded = 1;
}

// The two compute sequences: uniforms (they carry the draft parameters), a new pool and sets for
// the compute passes, the passes, then the recording.
void rebuild_for_compute(CZemriView& view, void (*run_passes)(CZemriView&))
{
    view.prepare_update_uniform_buffer();
    view.vk_prepare_descriptor_pool();
    view.vk_prepare_descriptor_set();
    run_passes(view);
    record_every_image(view);
}

void run_section_pass(CZemriView& view)
{
    if (view.model_set.model_count != 0 && view.section.section_plane != 0) {
        view.prepare_vertex_buffer_section_compute_shader();
    }
}

} // namespace

void CZemriView::allocate_command_buffers()
{
    RendererState& r = renderer;
    VkCommandBufferAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    info.commandPool = r.command_pool;
    info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    info.commandBufferCount = 1;
    for (SwapchainImageSlot& slot : r.swapchain_images) {
        if (slot.command_buffer == VK_NULL_HANDLE) {
            vkAllocateCommandBuffers(r.device, &info, &slot.command_buffer);
        }
    }
    if (r.pick_cmd == VK_NULL_HANDLE) {
        vkAllocateCommandBuffers(r.device, &info, &r.pick_cmd);
    }
}

void CZemriView::prepare()
{
    constexpr std::u16string_view description = u"描画準備";
    trace(TraceArrow::enter, u"4", u"prepare", description);
    if (!may_rebuild(*this)) {
        return;
    }
    const bool models = model_set.model_count != 0;

    prepare_swapchain();
    prepare_depth();
    prepare_select_image();
    prepare_update_uniform_buffer();
    if (models) {
        upload_unless_kept(*this, VertexBufferSlot::stl, &CZemriView::prepare_vertex_buffer_stl);
    }
    prepare_vertex_buffer_coordinate();
    prepare_vertex_buffer_origin();
    prepare_vertex_buffer_coordinate_text();
    prepare_vertex_buffer_origin_text();
    prepare_vertex_buffer_logo();
    prepare_vertex_buffer_bounding();
    prepare_vertex_buffer_bounding_pick_file();
    prepare_vertex_buffer_bounding_pick_facet_A();
    prepare_vertex_buffer_bounding_pick_facet_B();
    if (models) {
        prepare_vertex_buffer_stl_draft();
        prepare_vertex_buffer_stl_draft_inv();
    }
    prepare_vertex_buffer_draft_gradationbar();
    prepare_vertex_buffer_draft_gradationbar_text();
    if (models) {
        // The four pick-colour slots are filled when a picking pass first needs them
        // (prepare_pick_colour_slots): no frame draws them.
        prepare_vertex_buffer_section_line();
        prepare_vertex_buffer_section_base_line_A();
        // The pick lines are built with the drawn ones, so both span the models' box as it is now.
        if (section.section_plane != 0) {
            prepare_vertex_buffer_section_base_line_B();
        }
        prepare_vertex_buffer_dimension();
    }
    allocate_command_buffers();
    vk_prepare_descriptor_pool();
    vk_prepare_descriptor_set();
    // The compute passes read and write the storage buffers through the descriptor sets.
    run_draft_passes();
    if (models && section.section_plane != 0) {
        prepare_vertex_buffer_section_compute_shader();
        prepare_vertex_buffer_section_picksurface();
    }
    prepare_framebuffers();
    prepare_framebuffers_select_mode();
    if (models) {
        uploaded_model_generation = model_set.generation;
    }
    record_every_image(*this);
    trace(TraceArrow::leave, u"4", u"prepare", description);
}

void CZemriView::prepare_for_window_resize()
{
    constexpr std::u16string_view description = u"描画準備 (ウィンドウサイズの変更時)";
    trace(TraceArrow::enter, u"4-B", u"prepare_for_window_resize", description);
    if (!may_rebuild(*this)) {
        return;
    }
    vk_init_command_pool();
    prepare_swapchain();
    prepare_depth();
    prepare_select_image();
    prepare_update_uniform_buffer();
    // The texts placed in pixels.
    prepare_vertex_buffer_coordinate_text();
    prepare_vertex_buffer_origin_text();
    prepare_vertex_buffer_logo();
    if (model_set.model_count != 0) {
        prepare_vertex_buffer_dimension();
    }
    allocate_command_buffers();
    vk_prepare_descriptor_pool();
    vk_prepare_descriptor_set();
    prepare_framebuffers();
    prepare_framebuffers_select_mode();
    record_every_image(*this);
    trace(TraceArrow::leave, u"4-B", u"prepare_for_window_resize", description);
}

void CZemriView::prepare_for_draft_compute()
{
    constexpr std::u16string_view description = u"描画準備 (コンピュートシェーダで勾配色を計算させる)";
    trace(TraceArrow::enter, u"4-C", u"prepare_for_draft_compute", description);
    if (!may_rebuild(*this)) {
        return;
    }
    rebuild_for_compute(*this, [](CZemriView& view) { view.run_draft_passes(); });
    trace(TraceArrow::leave, u"4-C", u"prepare_for_draft_compute", description);
}

void CZemriView::prepare_for_section_line_compute()
{
    constexpr std::u16string_view description = u"描画準備 (コンピュートシェーダで断面線を計算させる)";
    trace(TraceArrow::enter, u"4-D", u"prepare_for_section_line_compute", description);
    if (!may_rebuild(*this)) {
        return;
    }
    rebuild_for_compute(*this, run_section_pass);
    trace(TraceArrow::leave, u"4-D", u"prepare_for_section_line_compute", description);
}
