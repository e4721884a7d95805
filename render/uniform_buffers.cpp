// The two uniform buffers of every swapchain image, filled from the view's copies of the blocks.
#include "view/zemri_view.h"

#include "shaders/uniform_fill.h"

#include <cstring>

namespace {

// Uniform memory is rewritten from the host on every update, so it must be mappable; being
// coherent, no flush has to follow the copy.
constexpr VkMemoryPropertyFlags kHostMemory = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;

void write_memory(VkDevice device, VkDeviceMemory memory, const void* data, size_t size)
{
    void* mapped = nullptr;
    // When mapping fails nothing is written and the memory keeps what it held.
    if (vkMapMemory(device, memory, 0, VK_WHOLE_SIZE, 0, &mapped) != VK_SUCCESS)
        return;
    std::memcpy(mapped, data, size);
    vkUnmapMemory(device, memory);
}

} // namespace

void CZemriView::create_uniform_buffer(VkBuffer& buffer, VkDeviceMemory& memory, const void* data, size_t size)
{
    // Handles start null so that a failed creation leaves the slot empty, and the writers skip any
    // slot whose memory is null.
    buffer = VK_NULL_HANDLE;
    memory = VK_NULL_HANDLE;
    if (!create_buffer_with_memory(size, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, kHostMemory, buffer, memory))
        return;
    // The buffer starts with the current host block, so a slot is readable before the first
    // update.
    write_memory(renderer.device, memory, data, size);
}

void CZemriView::vk_init_uniform_buffer()
{
    trace(TraceArrow::enter, u"37-1", u"vk_init_uniform_buffer", u"ユニフォームバッファの作成");
    for (auto& slot : renderer.swapchain_images)
        create_uniform_buffer(slot.uniform_buffer, slot.uniform_memory, &ubo, sizeof(ubo));
    trace(TraceArrow::leave, u"37-1", u"vk_init_uniform_buffer", u"ユニフォームバッファの作成");
}

void CZemriView::vk_init_uniform_buffer_coordinate()
{
    trace(TraceArrow::enter, u"37-2", u"vk_init_uniform_buffer_coordinate", u"ユニフォームバッファの作成  ( 座標系用 )");
    for (auto& slot : renderer.swapchain_images)
        create_uniform_buffer(slot.coordinate_uniform_buffer, slot.coordinate_uniform_memory, &ubo_coordinate,
                              sizeof(ubo_coordinate));
    trace(TraceArrow::leave, u"37-2", u"vk_init_uniform_buffer_coordinate", u"ユニフォームバッファの作成  ( 座標系用 )");
}

void CZemriView::resize_image_slots(uint32_t count)
{
    RendererState& r = renderer;
    // Read before resizing: new slots get uniform buffers only if the existing ones already have
    // them; otherwise the init steps fill every slot later.
    const bool uniforms_exist = !r.swapchain_images.empty() && r.swapchain_images[0].uniform_buffer != VK_NULL_HANDLE;
    // Released before the resize destroys those slots and their handles. For 3 slots cut to 2,
    // slot 2 is released; for 2 grown to 4, slots 2 and 3 are created with the current blocks.
    for (size_t i = count; i < r.swapchain_images.size(); ++i)
        release_image_slot_uniforms(r.swapchain_images[i]);
    const size_t previous = r.swapchain_images.size();
    r.swapchain_images.resize(count);
    r.swapchain_image_count = count;
    if (!uniforms_exist)
        return;
    for (size_t i = previous; i < count; ++i) {
        SwapchainImageSlot& slot = r.swapchain_images[i];
        create_uniform_buffer(slot.uniform_buffer, slot.uniform_memory, &ubo, sizeof(ubo));
        create_uniform_buffer(slot.coordinate_uniform_buffer, slot.coordinate_uniform_memory, &ubo_coordinate,
                              sizeof(ubo_coordinate));
    }
}

void CZemriView::prepare_update_uniform_buffer()
{
    constexpr std::u16string_view description = u"ユニフォームバッファの更新   (旧 MVP行列の更新)";
    trace(TraceArrow::enter, u"4-3", u"prepare_update_uniform_buffer", description);
    const CameraMatrices& c = nav.camera;
    ubo.mvp = model_view_projection(c.projection, c.view, c.model, c.model2);
    ubo.mv = model_view(c.view, c.model, c.model2);
    CameraMatrices& g = nav.gizmo_camera;
    // The gizmo view is derived from the main view before its own matrices are built from it.
    g.view = gizmo_view(c.view, display.gizmo_axis_length);
    ubo_coordinate.mvp = model_view_projection(g.projection, g.view, g.model, g.model2);
    ubo_coordinate.mv = model_view(g.view, g.model, g.model2);
    set_draft_parameters(ubo, draft.draft_axis, draft.draft_inverse != 0);

    // A frame still in flight may read these buffers: let it finish first.
    if (!wait_for_frames())
        return;
    // Reached only after the wait succeeds; when it fails, the host copies hold the new matrices
    // but the buffers keep the old ones.
    write_main_uniform_blocks();
    const VkDevice device = renderer.device;
    for (const auto& slot : renderer.swapchain_images) {
        if (slot.coordinate_uniform_memory != VK_NULL_HANDLE)
            write_memory(device, slot.coordinate_uniform_memory, &ubo_coordinate, sizeof(ubo_coordinate));
    }
    trace(TraceArrow::leave, u"4-3", u"prepare_update_uniform_buffer", description);
}

void CZemriView::write_main_uniform_blocks()
{
    // Slots whose creation failed, or that are not made yet, have null memory and are skipped.
    for (const auto& slot : renderer.swapchain_images) {
        if (slot.uniform_memory != VK_NULL_HANDLE)
            write_memory(renderer.device, slot.uniform_memory, &ubo, sizeof(ubo));
    }
}
