// Pixel read-back for the picks and the right-click re-centring: the depth of one texel of the depth
// image, the colour id of one texel of the select image, and the 11 x 11 window of colour ids around
// the cursor. Only the texels a read needs are copied, into a small host-visible buffer made for the
// call; the copy waits for the passes that drew the image and leaves it ready for the next pass.
// Texels outside the image read as background (depth 1.0, colour (0, 0, 0)), without device work.
#include "render/layout_barrier.h"
#include "render/trace_text.h"
#include "view/texel_extraction.h"
#include "view/zemri_view.h"

#include <functional>
#include <span>

namespace {

constexpr VkMemoryPropertyFlags kHostMemory = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;

// How a pass leaves an off-screen image, and what a read of it copies.
struct ReadSource {
    OffscreenImage* image;
    VkImageAspectFlags aspect;
    uint32_t texel_size;
    // The layout the passes leave the image in, their stages and their writes to it.
    VkImageLayout layout;
    VkPipelineStageFlags writer_stages;
    VkAccessFlags writer_access;
};

ReadSource depth_source(RendererState& r)
{
    return {&r.depth, VK_IMAGE_ASPECT_DEPTH_BIT, 2, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL,
            VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT,
            VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT};
}

ReadSource select_source(RendererState& r)
{
    // The select pass leaves its image ready to be copied.
    return {&r.select_image, VK_IMAGE_ASPECT_COLOR_BIT, 4, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
            VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT};
}

// Records: wait for the passes' writes and bring the image into the transfer layout; copy the region
// into the buffer; make the copy visible to the host and give the image back to the passes, which
// must not write it before the copy has read it.
void record_region_copy(VkCommandBuffer cmd, const ReadSource& source, const PixelRegion& region, VkBuffer buffer)
{
    const VkImageMemoryBarrier to_transfer =
        layout_barrier(source.image->image, source.aspect, source.layout, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                       source.writer_access, VK_ACCESS_TRANSFER_READ_BIT);
    vkCmdPipelineBarrier(cmd, source.writer_stages, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0, nullptr, 1,
                         &to_transfer);

    VkBufferImageCopy copy{};
    copy.imageSubresource = {source.aspect, 0, 0, 1};
    copy.imageOffset = {region.x, region.y, 0};
    copy.imageExtent = {static_cast<uint32_t>(region.width), static_cast<uint32_t>(region.height), 1};
    vkCmdCopyImageToBuffer(cmd, source.image->image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1, &copy);

    VkBufferMemoryBarrier copied{};
    copied.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER;
    copied.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    copied.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    copied.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    copied.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    copied.buffer = buffer;
    copied.size = VK_WHOLE_SIZE;
    const VkImageMemoryBarrier back =
        layout_barrier(source.image->image, source.aspect, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, source.layout,
                       VK_ACCESS_TRANSFER_READ_BIT, source.writer_access);
    vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT | source.writer_stages, 0, 0,
                         nullptr, 1, &copied, 1, &back);
}

} // namespace

bool CZemriView::read_image_region(OffscreenImage& image, bool depth_image, const PixelRegion& wanted,
                                   const std::function<void(const RegionBytes&)>& read)
{
    RendererState& r = renderer;
    // Only texels of the image as it was made can be copied.
    const PixelRegion region = clipped_region(wanted, static_cast<int32_t>(image.extent.width),
                                              static_cast<int32_t>(image.extent.height));
    // Nothing to read outside the image, nor from an image no pass has drawn since it was made.
    if (region.empty() || image.image == VK_NULL_HANDLE || !image.drawn) {
        return false;
    }
    const ReadSource source = depth_image ? depth_source(r) : select_source(r);
    const size_t row_pitch = static_cast<size_t>(region.width) * source.texel_size;
    const VkDeviceSize bytes = static_cast<VkDeviceSize>(row_pitch) * static_cast<VkDeviceSize>(region.height);

    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    if (!create_buffer_with_memory(bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, kHostMemory, buffer, memory)) {
        return false;
    }
    const auto release_buffer = [&] {
        vkDestroyBuffer(r.device, buffer, nullptr);
        vkFreeMemory(r.device, memory, nullptr);
    };

    VkFenceCreateInfo fence_info{};
    fence_info.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    VkFence fence = VK_NULL_HANDLE;
    if (vkCreateFence(r.device, &fence_info, nullptr, &fence) != VK_SUCCESS) {
        release_buffer();
        return false;
    }
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    if (!begin_one_time_commands(cmd)) {
        vkDestroyFence(r.device, fence, nullptr);
        release_buffer();
        return false;
    }
    record_region_copy(cmd, source, region, buffer);
    vkEndCommandBuffer(cmd);
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &cmd;
    const bool copied = vkQueueSubmit(r.present_queue, 1, &submit, fence) == VK_SUCCESS && wait_for_fence(fence);
    vkFreeCommandBuffers(r.device, r.command_pool, 1, &cmd);
    vkDestroyFence(r.device, fence, nullptr);

    void* mapped = nullptr;
    const bool mapped_ok = copied && vkMapMemory(r.device, memory, 0, VK_WHOLE_SIZE, 0, &mapped) == VK_SUCCESS;
    if (mapped_ok) {
        read(RegionBytes{region, std::span<const uint8_t>(static_cast<const uint8_t*>(mapped), bytes), row_pitch});
        vkUnmapMemory(r.device, memory);
    }
    release_buffer();
    return mapped_ok;
}

void CZemriView::glReadPixels_depth(int32_t x, int32_t y, int32_t width, int32_t height, float* depth)
{
    write_trace(debug_switch != 0, TraceArrow::enter, u"glReadPixels_depth()");
    *depth = 1.0f;
    read_image_region(renderer.depth, true, clipped_window(x, y, 0, width, height),
                      [&](const RegionBytes& texels) { *depth = depth_at(texels, x, y); });
    write_trace(debug_switch != 0, TraceArrow::leave, u"glReadPixels_depth()");
}

void CZemriView::glReadPixels_color_A(int32_t x, int32_t y, int32_t width, int32_t height, float* red, float* green,
                                      float* blue)
{
    write_trace(debug_switch != 0, TraceArrow::enter, u"glReadPixels_color_A()");
    PickPixel colour{0, 0, 0};
    read_image_region(renderer.select_image, false, clipped_window(x, y, 0, width, height),
                      [&](const RegionBytes& texels) { colour = colour_at(texels, x, y); });
    *red = static_cast<float>(colour.red);
    *green = static_cast<float>(colour.green);
    *blue = static_cast<float>(colour.blue);
    write_trace(debug_switch != 0, TraceArrow::leave, u"glReadPixels_color_A()");
}

void CZemriView::glReadPixels_color_B(int32_t x, int32_t y, int32_t width, int32_t height, PickWindow* window)
{
    write_trace(debug_switch != 0, TraceArrow::enter, u"glReadPixels_color_B()");
    window->fill({0, 0, 0});
    read_image_region(renderer.select_image, false, clipped_window(x, y, kPickWindowHalf, width, height),
                      [&](const RegionBytes& texels) { *window = colour_window(texels, x, y); });
    write_trace(debug_switch != 0, TraceArrow::leave, u"glReadPixels_color_B()");
}
