// Frames on demand: ReDraw presents the command buffer recorded for the acquired image, ReSize sets
// the projections for the window and has the renderer rebuilt, ReDraw_pick_file runs a picking pass
// to completion. Two frame slots alternate; a frame waits only for the slot it reuses.
#include "render/fatal_messages.h"
#include "render/projection.h"
#include "shaders/uniform_fill.h"
#include "view/zemri_view.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <string_view>

namespace {

// The fatal path for a device that stopped working or whose work does not finish. Its message box runs an event loop; the paints
// it delivers must not draw with the broken device, so they are held back.
void end_on_lost_device(CZemriView& view)
{
    view.painting = true;
    view.fatal(fatal_messages::device_lost);
}

bool acquired(VkResult result)
{
    return result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR;
}

// The slots filled from the model store alone, and the draft and section results computed from
// them (the compute passes of a rebuild write those again).
constexpr VertexBufferSlot kModelSlots[] = {
    VertexBufferSlot::stl,
    VertexBufferSlot::stl_draft,
    VertexBufferSlot::stl_draft_inv,
    VertexBufferSlot::stl_pick_facet_A,
    VertexBufferSlot::stl_pick_facet_B,
    VertexBufferSlot::sectionLine_pick_facet_A,
    VertexBufferSlot::sectionLine_pick_facet_B,
    VertexBufferSlot::section_line,
};
using HeldModelBuffers = std::array<GpuBuffer, std::size(kModelSlots)>;

// Takes the model buffers out of the table, so that a clear function leaves them alone.
HeldModelBuffers hold_model_buffers(VertexBufferTable& table)
{
    HeldModelBuffers held{};
    for (size_t i = 0; i < held.size(); ++i) {
        held[i] = std::exchange(table[kModelSlots[i]], GpuBuffer{});
    }
    return held;
}

void return_model_buffers(VertexBufferTable& table, const HeldModelBuffers& held)
{
    for (size_t i = 0; i < held.size(); ++i) {
        table[kModelSlots[i]] = held[i];
    }
}

} // namespace

bool CZemriView::wait_for_fence(VkFence fence)
{
    if (vkWaitForFences(renderer.device, 1, &fence, VK_TRUE, renderer.fence_wait_nanoseconds) == VK_SUCCESS) {
        return true;
    }
    end_on_lost_device(*this);
    return false;
}

bool CZemriView::wait_for_frames()
{
    for (const VkFence fence : renderer.frame_fences) {
        if (fence != VK_NULL_HANDLE && !wait_for_fence(fence)) {
            return false;
        }
    }
    return true;
}

void CZemriView::recover_lost_surface()
{
    RendererState& r = renderer;
    // The swapchain belongs to the surface and goes first.
    clear_for_window_resize();
    if (r.surface != VK_NULL_HANDLE) {
        vkDestroySurfaceKHR(r.instance, r.surface, nullptr);
        r.surface = VK_NULL_HANDLE;
    }
    create_surface();
    VkBool32 can_present = VK_FALSE;
    r.vkGetPhysicalDeviceSurfaceSupportKHR(r.physical_device, r.present_queue_family, r.surface, &can_present);
    if (!can_present) {
        return fatal(fatal_messages::no_queue_family);
    }
}

VkResult CZemriView::acquire_next_image()
{
    RendererState& r = renderer;
    const VkSemaphore semaphore = r.image_acquired[r.frame_index];
    VkResult result = r.vkAcquireNextImageKHR(r.device, r.swapchain, r.fence_wait_nanoseconds, semaphore,
                                              VK_NULL_HANDLE, &r.current_image);
    if (acquired(result)) {
        return result;
    }
    // One recovery and one more try; a window that keeps failing is left for the next paint.
    if (result == VK_ERROR_OUT_OF_DATE_KHR) {
        ReSize(0);
    } else if (result == VK_ERROR_SURFACE_LOST_KHR) {
        recover_lost_surface();
        ReSize(0);
    } else {
        return result;
    }
    if (!commands_recorded || r.swapchain == VK_NULL_HANDLE) {
        return VK_ERROR_OUT_OF_DATE_KHR;
    }
    return r.vkAcquireNextImageKHR(r.device, r.swapchain, r.fence_wait_nanoseconds, semaphore, VK_NULL_HANDLE,
                                   &r.current_image);
}

void CZemriView::ReDraw()
{
    trace(TraceArrow::enter, u"5-1", u"ReDraw", u"再描画");
    RendererState& r = renderer;
    if (!commands_recorded || !window_has_area(nav.window_width, nav.window_height) ||
        r.swapchain == VK_NULL_HANDLE) {
        return;
    }
    const int32_t slot = r.frame_index;
    VkResult waited = vkWaitForFences(r.device, 1, &r.frame_fences[slot], VK_TRUE, r.fence_wait_nanoseconds);
    if (waited == VK_ERROR_DEVICE_LOST) {
        return end_on_lost_device(*this);
    }
    if (waited != VK_SUCCESS) {
        return; // the slot is still busy: no frame this time
    }

    const VkResult acquire = acquire_next_image();
    if (acquire == VK_ERROR_DEVICE_LOST) {
        return end_on_lost_device(*this);
    }
    if (!acquired(acquire) || !commands_recorded || r.current_image >= r.swapchain_images.size()) {
        return; // the frame is abandoned; the slot's fence stays signalled
    }
    // Only now is a submission certain to signal the fence again.
    vkResetFences(r.device, 1, &r.frame_fences[slot]);

    const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.waitSemaphoreCount = 1;
    submit.pWaitSemaphores = &r.image_acquired[slot];
    submit.pWaitDstStageMask = &wait_stage;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &r.swapchain_images[r.current_image].command_buffer;
    submit.signalSemaphoreCount = 1;
    submit.pSignalSemaphores = &r.draw_complete[slot];
    // A submission that fails leaves the fence unsignalled for good: no later frame could be drawn.
    if (vkQueueSubmit(r.graphics_queue, 1, &submit, r.frame_fences[slot]) != VK_SUCCESS) {
        return end_on_lost_device(*this);
    }
    r.depth.drawn = true;

    VkPresentInfoKHR present{};
    present.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
    present.waitSemaphoreCount = 1;
    present.pWaitSemaphores = &r.draw_complete[slot];
    present.swapchainCount = 1;
    present.pSwapchains = &r.swapchain;
    present.pImageIndices = &r.current_image;
    const VkResult presented = r.vkQueuePresentKHR(r.present_queue, &present);
    r.frame_index = (r.frame_index + 1) % kFrameSlotCount;
    ++frames_presented;

    if (presented == VK_ERROR_OUT_OF_DATE_KHR) {
        ReSize(0);
    } else if (presented == VK_ERROR_SURFACE_LOST_KHR) {
        recover_lost_surface();
        ReSize(0);
    } else if (presented == VK_ERROR_DEVICE_LOST) {
        return end_on_lost_device(*this);
    }
    trace(TraceArrow::leave, u"5-1", u"ReDraw", u"再描画");
}

void CZemriView::ReDraw_pick_file()
{
    constexpr std::u16string_view description = u"Pick_File用描画コマンドを送り、ピックカラーを描画する";
    trace(TraceArrow::enter, u"5-1-B", u"ReDraw_pick_file", description);
    RendererState& r = renderer;
    if (!commands_recorded || r.pick_cmd == VK_NULL_HANDLE) {
        return;
    }
    if (!wait_for_fence(r.pick_fence)) {
        return;
    }
    vkResetFences(r.device, 1, &r.pick_fence);
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &r.pick_cmd;
    if (vkQueueSubmit(r.graphics_queue, 1, &submit, r.pick_fence) != VK_SUCCESS) {
        return end_on_lost_device(*this);
    }
    r.depth.drawn = true;
    r.select_image.drawn = true;
    if (!wait_for_fence(r.pick_fence)) {
        return;
    }
    trace(TraceArrow::leave, u"5-1-B", u"ReDraw_pick_file", description);
}

void CZemriView::ReSize(int32_t fit)
{
    trace(TraceArrow::enter, u"5-2", u"ReSize", u"リサイズ時の処理");
    if (!vulkan_ready) {
        return;
    }
    // Without an area there is no projection and no swapchain: the resize waits for the next paint
    // with an area, a fit asked for meanwhile included.
    if (!window_has_area(nav.window_width, nav.window_height)) {
        pending_fit = std::max(pending_fit, fit);
        return;
    }
    pending_fit = -1;

    ResizeInput input;
    input.width = nav.window_width;
    input.height = nav.window_height;
    input.gizmo_axis_length = display.gizmo_axis_length;
    input.default_view_radius = display.default_view_radius;
    input.fit = fit == 1;
    input.has_models = model_set.model_count > 0;
    input.models_centre = model_set.union_box.centre;
    input.models_max_size = model_set.union_box.max_size;
    input.view = nav.camera.view;
    input.model = nav.camera.model;
    input.zoom_scale = nav.zoom_scale;
    input.view_radius = nav.view_radius;
    input.origin_axis_length = display.origin_axis_length;
    const ResizeResult r = resize_projection(input);

    CameraMatrices& gizmo = nav.gizmo_camera;
    gizmo.view = r.gizmo_view;
    gizmo.projection = r.gizmo_projection;
    gizmo.model = r.gizmo_model;
    gizmo.model2 = glm::mat4(1.0f);
    nav.gizmo_eye = r.gizmo_eye;
    nav.gizmo_centre = r.gizmo_centre;
    ubo_coordinate.mvp = model_view_projection(gizmo.projection, gizmo.view, gizmo.model, gizmo.model2);
    ubo_coordinate.mv = model_view(gizmo.view, gizmo.model, gizmo.model2);

    CameraMatrices& camera = nav.camera;
    camera.projection = r.projection;
    camera.view = r.view;
    camera.model = r.model;
    camera.model2 = glm::mat4(1.0f);
    nav.eye = r.eye;
    nav.centre = r.centre;
    nav.zoom_scale = r.zoom_scale;
    nav.view_radius = r.view_radius;
    display.origin_axis_length = r.origin_axis_length;
    if (r.place_lights) {
        set_light_positions(ubo, r.light_radius);
    }
    ubo.mvp = model_view_projection(camera.projection, camera.view, camera.model, camera.model2);
    ubo.mv = model_view(camera.view, camera.model, camera.model2);

    // Model buffers uploaded from the models as they are now stay through the clear: a view change
    // draws the same models.
    const bool keep_models = model_set.model_count > 0 && uploaded_model_generation == model_set.generation &&
                             !vertex_buffers[VertexBufferSlot::stl].empty();
    HeldModelBuffers held{};
    if (keep_models) {
        held = hold_model_buffers(vertex_buffers);
    }
    if (r.full_rebuild) {
        clear_for_fit();
    } else {
        clear_for_window_resize();
    }
    if (keep_models) {
        return_model_buffers(vertex_buffers, held);
    }
    if (r.full_rebuild) {
        prepare();
    } else {
        prepare_for_window_resize();
    }
    trace(TraceArrow::leave, u"5-2", u"ReSize", u"リサイズ時の処理");
}
