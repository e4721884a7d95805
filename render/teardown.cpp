// The clear functions: each waits for the device to be idle and releases what its rebuild
// sequence creates again; clear_all releases everything, and only what exists, so it also ends a
// bring-up that failed half-way.
#include "view/zemri_view.h"

#include <algorithm>

namespace {

// Fences are waited for before they are destroyed; the device is idle by then, so a fence that
// never signals (reset but not submitted) must not hold the teardown.
constexpr uint64_t kFenceWaitNanoseconds = 1'000'000'000;

// The slots clear_for_fit releases, in order; the reference lines and the measurement slots stay.
constexpr VertexBufferSlot kFitSlots[] = {
    VertexBufferSlot::stl, VertexBufferSlot::coordinate, VertexBufferSlot::origin, VertexBufferSlot::coordinate_text,
    VertexBufferSlot::origin_text, VertexBufferSlot::logo, VertexBufferSlot::bounding,
    VertexBufferSlot::bounding_pick_file, VertexBufferSlot::bounding_pick_facet_A,
    VertexBufferSlot::bounding_pick_facet_B, VertexBufferSlot::stl_draft, VertexBufferSlot::stl_draft_inv,
    VertexBufferSlot::draft_gradationbar, VertexBufferSlot::draft_gradationbar_text,
    VertexBufferSlot::stl_pick_facet_A, VertexBufferSlot::stl_pick_facet_B, VertexBufferSlot::section_line,
    VertexBufferSlot::section_picksurface, VertexBufferSlot::sectionLine_pick_facet_A,
    VertexBufferSlot::sectionLine_pick_facet_B, VertexBufferSlot::dimension_line,
    VertexBufferSlot::dimension_label_fill, VertexBufferSlot::dimension_frame, VertexBufferSlot::dimension_letter,
    VertexBufferSlot::dimension_text,
};

// The slots clear_for_window_resize releases: texts placed in pixels and the pick colours.
constexpr VertexBufferSlot kWindowResizeSlots[] = {
    VertexBufferSlot::coordinate_text,          VertexBufferSlot::origin_text,
    VertexBufferSlot::logo,                     VertexBufferSlot::stl_pick_facet_A,
    VertexBufferSlot::stl_pick_facet_B,         VertexBufferSlot::sectionLine_pick_facet_A,
    VertexBufferSlot::sectionLine_pick_facet_B,
};

// Destroys a handle only when it is set and then nulls it, so a second release, or one of a handle
// never created, does nothing; clear_all relies on this to end a bring-up that stopped part-way.
template <typename Handle, typename Destroy>
void release(VkDevice device, Handle& handle, Destroy destroy)
{
    if (handle != VK_NULL_HANDLE) {
        destroy(device, handle, nullptr);
        handle = VK_NULL_HANDLE;
    }
}

} // namespace

void CZemriView::release_gpu_buffer(GpuBuffer& entry)
{
    release(renderer.device, entry.buffer, vkDestroyBuffer);
    release(renderer.device, entry.memory, vkFreeMemory);
    // A capacity of 0 records that no buffer backs the entry any more.
    entry.capacity = 0;
}

void CZemriView::release_vertex_buffer(VertexBufferSlot slot)
{
    release_gpu_buffer(vertex_buffers[slot]);
}

void CZemriView::release_offscreen_image(OffscreenImage& target)
{
    // The view goes first, then the image it looks at, then the memory bound to that image.
    release(renderer.device, target.view, vkDestroyImageView);
    release(renderer.device, target.image, vkDestroyImage);
    release(renderer.device, target.memory, vkFreeMemory);
}

void CZemriView::release_framebuffers()
{
    // The framebuffers are built on image views, so they are released before those views go.
    for (auto& slot : renderer.swapchain_images)
        release(renderer.device, slot.framebuffer, vkDestroyFramebuffer);
    release(renderer.device, renderer.select_framebuffer, vkDestroyFramebuffer);
}

void CZemriView::release_descriptor_pool()
{
    release(renderer.device, renderer.descriptor_pool, vkDestroyDescriptorPool);
    // Descriptor sets are freed with their pool, so the per-image handles are only nulled, not
    // freed one by one.
    for (auto& slot : renderer.swapchain_images)
        slot.descriptor_set = VK_NULL_HANDLE;
}

// What every swapchain rebuild makes again per image: the view and the command buffer.
void CZemriView::release_image_views_and_commands()
{
    RendererState& r = renderer;
    for (auto& slot : r.swapchain_images) {
        release(r.device, slot.image_view, vkDestroyImageView);
        // Command buffers go back to r.command_pool one at a time; the pick command buffer is
        // freed the same way below.
        if (slot.command_buffer != VK_NULL_HANDLE) {
            vkFreeCommandBuffers(r.device, r.command_pool, 1, &slot.command_buffer);
            slot.command_buffer = VK_NULL_HANDLE;
        }
        // The image belongs to the swapchain and goes with it; only the slot's copy of the handle
        // is cleared.
        slot.image = VK_NULL_HANDLE;
        slot.descriptor_set = VK_NULL_HANDLE;
    }
    if (r.pick_cmd != VK_NULL_HANDLE) {
        vkFreeCommandBuffers(r.device, r.command_pool, 1, &r.pick_cmd);
        r.pick_cmd = VK_NULL_HANDLE;
    }
}

void CZemriView::release_image_slot_uniforms(SwapchainImageSlot& slot)
{
    release(renderer.device, slot.uniform_buffer, vkDestroyBuffer);
    release(renderer.device, slot.uniform_memory, vkFreeMemory);
    release(renderer.device, slot.coordinate_uniform_buffer, vkDestroyBuffer);
    release(renderer.device, slot.coordinate_uniform_memory, vkFreeMemory);
}

void CZemriView::release_swapchain()
{
    if (renderer.swapchain != VK_NULL_HANDLE) {
        renderer.vkDestroySwapchainKHR(renderer.device, renderer.swapchain, nullptr);
        renderer.swapchain = VK_NULL_HANDLE;
    }
}

namespace {

// What every clear function does between its trace lines: nothing is presented until the next
// rebuild, and once the device is idle the release runs (before bring-up there is nothing).
template <typename Release>
void clear_between_traces(CZemriView& view, std::u16string_view body, Release release)
{
    write_trace(view.debug_switch, TraceArrow::enter, body);
    // Zeroed before the device check, so it holds even when no device exists yet.
    view.commands_recorded = 0;
    if (view.renderer.device != VK_NULL_HANDLE) {
        // The release runs only after the GPU has stopped using what it frees.
        vkDeviceWaitIdle(view.renderer.device);
        release();
    }
    write_trace(view.debug_switch, TraceArrow::leave, body);
}

} // namespace

void CZemriView::release_window_images()
{
    // The window-sized images go first, then the views and command buffers, then the swapchain
    // that owns the images those views looked at.
    release_offscreen_image(renderer.select_image);
    release_offscreen_image(renderer.depth);
    release_image_views_and_commands();
    release_swapchain();
}

void CZemriView::clear_for_draft_compute()
{
    clear_between_traces(*this, u"[6-4] clear_for_draft_compute()  :  コンピュートシェーダで勾配色を計算させる時のクリア",
                         [this] { release_descriptor_pool(); });
}

void CZemriView::clear_for_section_compute()
{
    clear_between_traces(*this, u"[6-5] clear_for_section_compute()  :  コンピュートシェーダで断面線を計算させる時のクリア",
                         [this] { release_descriptor_pool(); });
}

void CZemriView::clear_for_window_resize()
{
    clear_between_traces(*this, u"[6-3] clear_for_window_resize()  :  fitが不要(ウィンドウサイズ変更等）な時のクリア", [this] {
        // Only the kWindowResizeSlots go; models, bounding boxes, section lines and dimension
        // buffers keep their vertex buffers over a resize.
        for (const auto slot : kWindowResizeSlots)
            release_vertex_buffer(slot);
        release_descriptor_pool();
        release_framebuffers();
        release_window_images();
    });
}

void CZemriView::clear_for_fit()
{
    clear_between_traces(*this, u"[6-2]  clear_for_fit()  :  fitが必要(現状よりも大きいモデル読み込み等)な時のクリア", [this] {
        // The model, bounding, draft, section and dimension buffers are dropped too, so the
        // rebuild after a fit uploads them again.
        for (const auto slot : kFitSlots)
            release_vertex_buffer(slot);
        release_framebuffers();
        release_descriptor_pool();
        release_window_images();
    });
}

void CZemriView::clear_all()
{
    trace(TraceArrow::enter, u"6", u"clear_all", u"終了処理");
    commands_recorded = 0;
    RendererState& r = renderer;
    const VkDevice device = r.device;
    if (device != VK_NULL_HANDLE) {
        // Pipelines still compiling use the device and the objects released below.
        r.pipeline_builds.wait_for_all();
        vkDeviceWaitIdle(device);
        // The wait per fence is capped: with r.fence_wait_nanoseconds at 5'000'000'000 each wait
        // lasts at most 1'000'000'000 ns, one second; a smaller configured value is used as it is.
        const uint64_t fence_wait = std::min(kFenceWaitNanoseconds, r.fence_wait_nanoseconds);
        for (int i = 0; i < kFrameSlotCount; ++i) {
            if (r.frame_fences[i] != VK_NULL_HANDLE)
                r.vkWaitForFences(device, 1, &r.frame_fences[i], VK_TRUE, fence_wait);
            // Each frame slot's fence and two semaphores are released together; the loop covers
            // all kFrameSlotCount slots, created or not.
            release(device, r.frame_fences[i], vkDestroyFence);
            release(device, r.image_acquired[i], vkDestroySemaphore);
            release(device, r.draw_complete[i], vkDestroySemaphore);
        }
        if (r.pick_fence != VK_NULL_HANDLE)
            r.vkWaitForFences(device, 1, &r.pick_fence, VK_TRUE, fence_wait);
        release(device, r.pick_fence, vkDestroyFence);
        // what an upload or a compute pass that took the fatal path still held
        release(device, r.upload_fence, vkDestroyFence);
        release_gpu_buffer(r.upload_staging);
        release(device, r.compute_fence, vkDestroyFence);
        release(device, r.compute_chunk_pool, vkDestroyDescriptorPool);
        // Every vertex buffer entry goes here, not only those in the fit or resize lists.
        for (auto& entry : vertex_buffers.entries)
            release_gpu_buffer(entry);
        release_gpu_buffer(r.storage_placeholder);
        r.storage_bindings_hold_models = false;
        release_framebuffers();
        release_descriptor_pool();
        release(device, r.render_pass, vkDestroyRenderPass);
        release(device, r.select_render_pass, vkDestroyRenderPass);
        // Shader modules are not needed by pipelines once those are created, so the order between
        // modules and pipelines does not matter.
        for (auto& module : r.shader_modules)
            release(device, module, vkDestroyShaderModule);
        for (int i = 0; i < kPipelineCount; ++i) {
            release(device, r.pipelines[i], vkDestroyPipeline);
            release(device, r.pipeline_caches[i], vkDestroyPipelineCache);
        }
        for (auto& pipeline : r.compute_pipelines)
            release(device, pipeline, vkDestroyPipeline);
        // The layouts go only after every pipeline that was built with them.
        release(device, r.pipeline_layout, vkDestroyPipelineLayout);
        release(device, r.descriptor_set_layout, vkDestroyDescriptorSetLayout);
        release_offscreen_image(r.depth);
        release_offscreen_image(r.select_image);
        for (auto& font : font_textures) {
            release(device, font.sampler, vkDestroySampler);
            release(device, font.view, vkDestroyImageView);
            release(device, font.image, vkDestroyImage);
            release(device, font.memory, vkFreeMemory);
        }
        // Command buffers are freed here while r.command_pool still exists; the pool itself goes
        // at the end, just before the device.
        release_image_views_and_commands();
        for (auto& slot : r.swapchain_images)
            release_image_slot_uniforms(slot);
    }
    // The slot array and its count are cleared even without a device, so a later bring-up starts
    // with no slots.
    r.swapchain_images.clear();
    r.swapchain_image_count = 0;
    // The swapchain goes before the surface, which is destroyed further down with the instance.
    if (device != VK_NULL_HANDLE)
        release_swapchain();
    r.queue_family_properties.clear();
    r.queue_family_count = 0;
    if (device != VK_NULL_HANDLE) {
        release(device, r.command_pool, vkDestroyCommandPool);
        vkDeviceWaitIdle(device);
        vkDestroyDevice(device, nullptr);
        r.device = VK_NULL_HANDLE;
    }
    if (r.instance != VK_NULL_HANDLE) {
        // The messenger is destroyed only when its function was loaded; then the surface, and the
        // instance last, since both were made from it.
        if (r.debug_messenger != VK_NULL_HANDLE && r.vkDestroyDebugUtilsMessengerEXT != nullptr) {
            r.vkDestroyDebugUtilsMessengerEXT(r.instance, r.debug_messenger, nullptr);
            r.debug_messenger = VK_NULL_HANDLE;
        }
        if (r.surface != VK_NULL_HANDLE) {
            vkDestroySurfaceKHR(r.instance, r.surface, nullptr);
            r.surface = VK_NULL_HANDLE;
        }
        vkDestroyInstance(r.instance, nullptr);
        r.instance = VK_NULL_HANDLE;
    }
    // A physical device is not destroyed in Vulkan; it belongs to the instance, so only the handle
    // is cleared.
    r.physical_device = VK_NULL_HANDLE;
    trace(TraceArrow::leave, u"6", u"clear_all", u"終了処理");
}
