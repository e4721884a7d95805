// The select pass draws into the select image in that image's own format and leaves it ready to
// be copied out, whatever format the swapchain has.
#include "tests/render/renderer_fixture.h"

#include <cstring>
#include <vector>

namespace {

// Unlike the readback fixture, SetUp here brings nothing up, so each test calls bring_up and
// prepare_window itself before reading the image.
class SelectPassOnWindow : public RendererOnWindow {
protected:
    // Clears the select image through the select pass to `clear`, copies it into a host buffer
    // and returns its bytes (four per pixel, rows without padding).
    std::vector<uint8_t> clear_and_read_select_image(const VkClearColorValue& clear)
    {
        const RendererState& r = view.renderer;
        const VkDevice device = r.device;
        const uint32_t width = static_cast<uint32_t>(view.nav.window_width);
        const uint32_t height = static_cast<uint32_t>(view.nav.window_height);
        // The product is formed in VkDeviceSize so it cannot wrap in 32 bits; at 320 by 240 it is
        // 320 × 240 × 4 = 307200 bytes, one B8G8R8A8 texel per pixel.
        const VkDeviceSize bytes = VkDeviceSize{width} * height * 4;

        VkBuffer host = VK_NULL_HANDLE;
        VkDeviceMemory host_memory = VK_NULL_HANDLE;
        // Host-visible and coherent memory lets the bytes be mapped and read after the queue wait
        // with no flush or invalidate call.
        EXPECT_TRUE(view.create_buffer_with_memory(
            bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT,
            VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, host, host_memory));

        // A command buffer of its own, taken from the renderer's pool and freed after the wait, so
        // the renderer's own command buffers are left as they were.
        VkCommandBufferAllocateInfo allocate{};
        allocate.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
        allocate.commandPool = r.command_pool;
        allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        allocate.commandBufferCount = 1;
        VkCommandBuffer cmd = VK_NULL_HANDLE;
        EXPECT_EQ(vkAllocateCommandBuffers(device, &allocate, &cmd), VK_SUCCESS);
        VkCommandBufferBeginInfo begin{};
        begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        vkBeginCommandBuffer(cmd, &begin);
        VkClearValue clears[2]{};
        clears[0].color = clear;
        // The select render pass is begun with two clear values, so the depth clear must be
        // supplied even though only the colour is read back.
        clears[1].depthStencil = {1.0f, 0};
        VkRenderPassBeginInfo pass{};
        pass.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        pass.renderPass = r.select_render_pass;
        pass.framebuffer = r.select_framebuffer;
        pass.renderArea = {{0, 0}, {width, height}};
        pass.clearValueCount = 2;
        pass.pClearValues = clears;
        // Nothing is drawn inside the pass: the colour given at begin is all the select image
        // receives.
        vkCmdBeginRenderPass(cmd, &pass, VK_SUBPASS_CONTENTS_INLINE);
        vkCmdEndRenderPass(cmd);
        // This barrier orders only memory, making the attachment writes visible to the transfer
        // read; the copy names TRANSFER_SRC_OPTIMAL, so it relies on the select pass ending with
        // the image already in that layout.
        VkMemoryBarrier drawn{};
        drawn.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
        drawn.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
        drawn.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
        vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1,
                             &drawn, 0, nullptr, 0, nullptr);
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {width, height, 1};
        // bufferRowLength and bufferImageHeight are left at 0, so rows are tightly packed and the
        // copy fills exactly the width × height × 4 bytes allocated.
        vkCmdCopyImageToBuffer(cmd, r.select_image.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, host, 1, &region);
        VkMemoryBarrier copied{};
        copied.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
        copied.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        copied.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
        // The transfer writes are made available to host reads before the memory is mapped.
        vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &copied, 0, nullptr,
                             0, nullptr);
        vkEndCommandBuffer(cmd);
        VkSubmitInfo submit{};
        submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
        submit.commandBufferCount = 1;
        submit.pCommandBuffers = &cmd;
        vkQueueSubmit(r.graphics_queue, 1, &submit, VK_NULL_HANDLE);
        // No fence is used: waiting for the whole queue to go idle guarantees the copy has
        // finished before the buffer is freed and mapped.
        vkQueueWaitIdle(r.graphics_queue);
        vkFreeCommandBuffers(device, r.command_pool, 1, &cmd);

        std::vector<uint8_t> pixels(static_cast<size_t>(bytes));
        void* mapped = nullptr;
        // If mapping fails the vector stays zero-filled, so the byte checks fail instead of
        // reading through a null pointer.
        if (vkMapMemory(device, host_memory, 0, VK_WHOLE_SIZE, 0, &mapped) == VK_SUCCESS) {
            std::memcpy(pixels.data(), mapped, pixels.size());
            vkUnmapMemory(device, host_memory);
        }
        vkDestroyBuffer(device, host, nullptr);
        vkFreeMemory(device, host_memory, nullptr);
        return pixels;
    }
};

TEST_F(SelectPassOnWindow, ClearedSelectImageReadsBackExactColourIds)
{
    bring_up();
    prepare_window();
    // format_used is the format the image was actually created with; the byte offsets below are
    // only right while it is B8G8R8A8.
    EXPECT_EQ(view.renderer.select_image.format_used, VK_FORMAT_B8G8R8A8_UNORM);
    // A colour id c is written as c / 255 and must read back exactly: kind 11, model 258.
    const VkClearColorValue id{{11.0f / 255.0f, 1.0f / 255.0f, 2.0f / 255.0f, 0.0f}};
    const auto pixels = clear_and_read_select_image(id);
    ASSERT_FALSE(pixels.empty());
    // B8G8R8A8: blue, green, red, alpha in memory.
    const size_t centre = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
    EXPECT_EQ(pixels[centre + 2], 11);
    EXPECT_EQ(pixels[centre + 1], 1);
    EXPECT_EQ(pixels[centre + 0], 2);
    // Byte 2 of the very first texel is checked too, so the clear is known to cover the image's
    // corner and not only its centre.
    EXPECT_EQ(pixels[0 + 2], 11);
    // Teardown happens before the count is checked, so any validation message raised while
    // releasing the objects is counted as well.
    view.clear_all();
    EXPECT_EQ(view.renderer.debug_error_count, 0u);
}

} // namespace
