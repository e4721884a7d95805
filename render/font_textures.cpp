// The three bitmap fonts, unpacked into the view and uploaded into sampled one-channel textures.
#include "view/zemri_view.h"

#include "render/fatal_messages.h"
#include "render/layout_barrier.h"
#include "render/vk_choosers.h"
#include "render/vk_created.h"

#include <cstring>

// Unpacks each font into its view member, then uploads that bitmap into the texture at the same
// index, so font_textures[0], [1] and [2] hold times14, times20 and arial15; any failure goes
// through fatal() inside vk_init_stb_font.
void CZemriView::vk_init_fix_resources()
{
    // The body is built once and used for both the enter and the leave trace lines, each framed at
    // the short width.
    const std::u16string body = trace_body(u"36", u"vk_init_fix_resources", u"固定リソースの読み込み");
    write_trace(debug_switch, TraceArrow::enter, body, kTraceShortFrameWidth);
    BitmapFont* fonts[kFontCount] = {&font_times14, &font_times20, &font_arial15};
    for (int i = 0; i < kFontCount; ++i) {
        *fonts[i] = build_bitmap_font(static_cast<FontIndex>(i));
        FontTexture& texture = font_textures[i];
        vk_init_stb_font(fonts[i]->bitmap.data(), fonts[i]->width, fonts[i]->height, &texture.image, &texture.memory,
                         &texture.view, &texture.sampler);
    }
    write_trace(debug_switch, TraceArrow::leave, body, kTraceShortFrameWidth);
}

// Uploads one R8 bitmap: a temporary pool and command buffer, a device-local image, a host-visible
// staging buffer, a copy between two layout transitions, a wait for the queue, then release of the
// temporaries and creation of the view and sampler into the out-parameters.
void CZemriView::vk_init_stb_font(const uint8_t* bitmap, int32_t width, int32_t height, VkImage* image,
                                  VkDeviceMemory* memory, VkImageView* view, VkSampler* sampler)
{
    constexpr std::u16string_view description = u"stbビットマップフォントをGPUメモリに入れる";
    std::u16string entry = u"[36-A]  :  ";
    entry += description;
    write_trace(debug_switch, TraceArrow::enter, entry);
    RendererState& r = renderer;
    const VkDevice device = r.device;
    const uint32_t w = static_cast<uint32_t>(width);
    const uint32_t h = static_cast<uint32_t>(height);
    // One byte per texel in R8_UNORM, so the staging size is width × height; for times14 that is
    // 128 × 62 = 7936 bytes.
    const VkDeviceSize bytes = static_cast<VkDeviceSize>(w) * h;

    VkCommandPool pool = VK_NULL_HANDLE;
    VkCommandPoolCreateInfo pool_info{};
    pool_info.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    pool_info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    // The pool belongs to the graphics family because the copy is submitted to the graphics queue
    // below.
    pool_info.queueFamilyIndex = r.graphics_queue_family;
    if (!vk_created(vkCreateCommandPool(device, &pool_info, nullptr, &pool), pool))
        return fatal(fatal_messages::font_texture_failed);
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    VkCommandBufferAllocateInfo allocate{};
    allocate.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocate.commandPool = pool;
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    // The result is kept and folded into `made`, so a failed allocation reaches the same fatal
    // path as the other creation steps.
    const bool have_cmd = vk_created(vkAllocateCommandBuffers(device, &allocate, &cmd), cmd);

    VkImageCreateInfo image_info{};
    image_info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    image_info.imageType = VK_IMAGE_TYPE_2D;
    image_info.format = VK_FORMAT_R8_UNORM;
    image_info.extent = {w, h, 1};
    image_info.mipLevels = 1;
    image_info.arrayLayers = 1;
    image_info.samples = VK_SAMPLE_COUNT_1_BIT;
    image_info.tiling = VK_IMAGE_TILING_OPTIMAL;
    image_info.usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    image_info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    image_info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    VkBuffer staging = VK_NULL_HANDLE;
    VkDeviceMemory staging_memory = VK_NULL_HANDLE;
    // The && chain runs each step only if the ones before it succeeded: the image, then its
    // memory, then the staging buffer.
    const bool made = have_cmd && vk_created(vkCreateImage(device, &image_info, nullptr, image), *image) &&
                      allocate_image(*image, *memory) &&
                      create_buffer_with_memory(bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                                                VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT |
                                                    VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                                staging, staging_memory);
    if (!made) {
        vkDestroyCommandPool(device, pool, nullptr);
        return fatal(fatal_messages::font_texture_failed);
    }
    void* mapped = nullptr;
    // The staging memory is host-coherent, so the copied bytes need no explicit flush before the
    // GPU reads them.
    if (vkMapMemory(device, staging_memory, 0, VK_WHOLE_SIZE, 0, &mapped) == VK_SUCCESS) {
        std::memcpy(mapped, bitmap, static_cast<size_t>(bytes));
        vkUnmapMemory(device, staging_memory);
    }

    VkCommandBufferBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    vkBeginCommandBuffer(cmd, &begin);
    // The image has no content yet, so the transition from UNDEFINED waits on nothing (source
    // access 0, top of pipe) and only makes the image ready as a transfer destination.
    const VkImageMemoryBarrier to_transfer = layout_barrier(*image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_UNDEFINED,
                                                            VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                                                            VK_ACCESS_TRANSFER_WRITE_BIT);
    vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0,
                         nullptr, 1, &to_transfer);
    // A zero buffer offset and zero row length mean the staging rows are read tightly packed, w
    // bytes each, into mip level 0, layer 0.
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {w, h, 1};
    vkCmdCopyBufferToImage(cmd, staging, *image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    // After the copy, the image moves to the shader-read layout, and fragment-shader reads wait
    // for the transfer writes.
    const VkImageMemoryBarrier to_shader = layout_barrier(*image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                                          VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                                                          VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT);
    vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, 0, 0, nullptr, 0,
                         nullptr, 1, &to_shader);
    vkEndCommandBuffer(cmd);
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &cmd;
    // No fence is used; waiting for the queue to go idle ensures the copy has finished before the
    // staging buffer, its memory and the pool are released below.
    vkQueueSubmit(r.graphics_queue, 1, &submit, VK_NULL_HANDLE);
    vkQueueWaitIdle(r.graphics_queue);
    vkFreeCommandBuffers(device, pool, 1, &cmd);
    vkFreeMemory(device, staging_memory, nullptr);
    vkDestroyBuffer(device, staging, nullptr);
    vkDestroyCommandPool(device, pool, nullptr);

    // The view is created only after the upload, covering the single mip level and layer with an
    // identity swizzle.
    VkImageViewCreateInfo view_info{};
    view_info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    view_info.image = *image;
    view_info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view_info.format = VK_FORMAT_R8_UNORM;
    view_info.components = {VK_COMPONENT_SWIZZLE_R, VK_COMPONENT_SWIZZLE_G, VK_COMPONENT_SWIZZLE_B, VK_COMPONENT_SWIZZLE_A};
    view_info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    if (!vk_created(vkCreateImageView(device, &view_info, nullptr, view), *view))
        return fatal(fatal_messages::font_texture_failed);

    // Linear filtering with repeat addressing; the border colour only takes effect with
    // clamp-to-border, so it is not used with these address modes.
    VkSamplerCreateInfo sampler_info{};
    sampler_info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    sampler_info.magFilter = VK_FILTER_LINEAR;
    sampler_info.minFilter = VK_FILTER_LINEAR;
    sampler_info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    sampler_info.addressModeU = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    sampler_info.addressModeV = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    sampler_info.addressModeW = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    sampler_info.mipLodBias = 0.0f;
    sampler_info.anisotropyEnable = VK_FALSE;
    sampler_info.compareEnable = VK_FALSE;
    sampler_info.minLod = 0.0f;
    sampler_info.maxLod = 1.0f;
    sampler_info.borderColor = VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE;
    sampler_info.unnormalizedCoordinates = VK_FALSE;
    if (!vk_created(vkCreateSampler(device, &sampler_info, nullptr, sampler), *sampler))
        return fatal(fatal_messages::font_texture_failed);
    write_trace(debug_switch, TraceArrow::leave, trace_body(u"36-A", u"vk_init_stb_font", description));
}

// Binds the image to newly allocated device-local memory of a type allowed by the image's
// requirements; returns false if either the allocation or the bind fails.
bool CZemriView::allocate_image(VkImage image, VkDeviceMemory& memory)
{
    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(renderer.device, image, &requirements);
    const VkMemoryAllocateInfo allocate{
        VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, nullptr, requirements.size,
        choose_memory_type(renderer.memory_properties, requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT)};
    if (!vk_created(vkAllocateMemory(renderer.device, &allocate, nullptr, &memory), memory))
        return false;
    return vkBindImageMemory(renderer.device, image, memory, 0) == VK_SUCCESS;
}
