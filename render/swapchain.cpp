// The swapchain with its image views, and the window-sized depth and select images.
#include "view/zemri_view.h"

#include "render/fatal_messages.h"
#include "render/vk_choosers.h"
#include "render/vk_created.h"

#include <vector>

namespace {

// Memory of an off-screen image: device-local, chosen by the image's requirements.
bool allocate_image_memory(VkDevice device, const VkPhysicalDeviceMemoryProperties& properties, OffscreenImage& target)
{
    // Size and allowed memory types come from the driver for this image, and the chosen type must
    // also be device-local. The allocate info stays on target beside the memory it describes.
    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(device, target.image, &requirements);
    target.alloc_info = VkMemoryAllocateInfo{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, nullptr, requirements.size,
                                             choose_memory_type(properties, requirements.memoryTypeBits,
                                                                VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT)};
    if (!vk_created(vkAllocateMemory(device, &target.alloc_info, nullptr, &target.memory), target.memory))
        return false;
    // Binding happens only after a successful allocation, at offset 0 because each image has an
    // allocation of its own.
    return vkBindImageMemory(device, target.image, target.memory, 0) == VK_SUCCESS;
}

// Identity swizzle and a range of one mip level and one array layer, matching the single-level,
// single-layer images made in this file.
VkImageViewCreateInfo view_info(VkImage image, VkFormat format, VkImageAspectFlags aspect)
{
    VkImageViewCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    info.image = image;
    info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    info.format = format;
    info.components = {VK_COMPONENT_SWIZZLE_R, VK_COMPONENT_SWIZZLE_G, VK_COMPONENT_SWIZZLE_B, VK_COMPONENT_SWIZZLE_A};
    info.subresourceRange = {aspect, 0, 1, 0, 1};
    return info;
}

} // namespace

void CZemriView::vk_init_swapchain2()
{
    constexpr std::u16string_view description =
        u"スワップチェーンの初期化2   -   スワップチェーン作成時のハード固有の設定値を事前に準備する";
    trace(TraceArrow::enter, u"31", u"vk_init_swapchain2", description);
    RendererState& r = renderer;
    r.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(r.physical_device, r.surface, &r.surface_capabilities);
    uint32_t mode_count = 0;
    // Present modes are read with two calls, first the count and then the list; the resize drops
    // unused entries if the second call reports fewer.
    r.vkGetPhysicalDeviceSurfacePresentModesKHR(r.physical_device, r.surface, &mode_count, nullptr);
    std::vector<VkPresentModeKHR> modes(mode_count);
    if (mode_count > 0)
        r.vkGetPhysicalDeviceSurfacePresentModesKHR(r.physical_device, r.surface, &mode_count, modes.data());
    modes.resize(mode_count);
    // The present mode is fixed beforehand in r.present_mode; when the surface lacks it, no other
    // mode is picked and the bring-up stops.
    if (!present_mode_supported(r.present_mode, modes))
        return fatal(fatal_messages::no_present_mode);
    r.requested_image_count = choose_image_count(r.surface_capabilities);
    r.swapchain_image_count = r.requested_image_count;
    r.pre_transform = choose_pre_transform(r.surface_capabilities);
    r.composite_alpha = choose_composite_alpha(r.surface_capabilities, r.composite_alpha);
    // Until prepare_swapchain asks the swapchain itself, the slot array is sized by the requested
    // count.
    r.swapchain_images.assign(r.swapchain_image_count, SwapchainImageSlot{});
    trace(TraceArrow::leave, u"31", u"vk_init_swapchain2", description);
}

void CZemriView::prepare_swapchain()
{
    constexpr std::u16string_view description = u"スワップチェーンの作成、oldスワップチェーンの破棄";
    trace(TraceArrow::enter, u"4-1", u"prepare_swapchain", description);
    RendererState& r = renderer;
    r.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(r.physical_device, r.surface, &r.surface_capabilities);
    // When the surface reports a fixed current extent, the window size is overwritten with it; a
    // width of 0xFFFFFFFF is Vulkan's marker that the swapchain extent sets the surface size, and
    // then the window size stays as it was.
    const VkExtent2D extent = choose_extent(r.surface_capabilities, nav.window_width, nav.window_height);
    if (r.surface_capabilities.currentExtent.width != 0xFFFFFFFFu) {
        nav.window_width = static_cast<int32_t>(extent.width);
        nav.window_height = static_cast<int32_t>(extent.height);
    }

    VkSwapchainCreateInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    info.surface = r.surface;
    info.minImageCount = r.requested_image_count;
    info.imageFormat = r.swapchain_format;
    info.imageColorSpace = r.colour_space;
    info.imageExtent = extent;
    info.imageArrayLayers = 1;
    info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.preTransform = r.pre_transform;
    info.compositeAlpha = r.composite_alpha;
    info.presentMode = r.present_mode;
    info.clipped = VK_TRUE;
    // The old swapchain is handed to the driver for reuse, and r.swapchain is cleared before the
    // call so that the field never names the old handle, which is destroyed right after whether or
    // not creation succeeded.
    info.oldSwapchain = r.swapchain;
    const VkSwapchainKHR old_swapchain = r.swapchain;
    r.swapchain = VK_NULL_HANDLE;
    const VkResult created = r.vkCreateSwapchainKHR(r.device, &info, nullptr, &r.swapchain);
    if (old_swapchain != VK_NULL_HANDLE)
        r.vkDestroySwapchainKHR(r.device, old_swapchain, nullptr);
    if (!vk_created(created, r.swapchain))
        return fatal(fatal_messages::swapchain_failed);

    // The swapchain may hold more images than were asked for: every per-image array follows the
    // real count.
    uint32_t image_count = 0;
    r.vkGetSwapchainImagesKHR(r.device, r.swapchain, &image_count, nullptr);
    std::vector<VkImage> images(image_count);
    r.vkGetSwapchainImagesKHR(r.device, r.swapchain, &image_count, images.data());
    // Every per-image array is resized to the real count before any slot is filled.
    resize_image_slots(image_count);
    for (uint32_t i = 0; i < image_count; ++i) {
        SwapchainImageSlot& slot = r.swapchain_images[i];
        slot.image = images[i];
        const VkImageViewCreateInfo view = view_info(slot.image, r.swapchain_format, VK_IMAGE_ASPECT_COLOR_BIT);
        // A failing view stops the loop; views made for earlier slots stay in their slots, where
        // the teardown finds them.
        if (!vk_created(vkCreateImageView(r.device, &view, nullptr, &slot.image_view), slot.image_view))
            return fatal(fatal_messages::image_failed);
    }
    trace(TraceArrow::leave, u"4-1", u"prepare_swapchain", description);
}

void CZemriView::prepare_depth()
{
    constexpr std::u16string_view description = u"デプス・イメージの作成、デプス・イメージ・ビューの作成";
    trace(TraceArrow::enter, u"4-2", u"prepare_depth", description);
    // The right-click re-centring copies depth texels out of it.
    create_offscreen_image(renderer.depth, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT,
                           VK_IMAGE_ASPECT_DEPTH_BIT);
    trace(TraceArrow::leave, u"4-2", u"prepare_depth", description);
}

void CZemriView::prepare_select_image()
{
    constexpr std::u16string_view description = u"セレクト・イメージの作成、セレクト・イメージ・ビューの作成";
    trace(TraceArrow::enter, u"4-25", u"prepare_select_image", description);
    create_offscreen_image(renderer.select_image,
                           VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT,
                           VK_IMAGE_ASPECT_COLOR_BIT);
    trace(TraceArrow::leave, u"4-25", u"prepare_select_image", description);
}

void CZemriView::create_offscreen_image(OffscreenImage& target, VkImageUsageFlags usage, VkImageAspectFlags aspect)
{
    const VkDevice device = renderer.device;
    // format_used records the format this image was made with, so the view below is built with the
    // same format.
    target.format_used = target.format;
    // Both extents come from the window size, so the depth and select images must be made again
    // after the window changes size; the window-resize clear releases them first. drawn is reset
    // since the new image holds no frame yet.
    target.extent = {static_cast<uint32_t>(nav.window_width), static_cast<uint32_t>(nav.window_height)};
    target.drawn = false;
    VkImageCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = target.format_used;
    info.extent = {static_cast<uint32_t>(nav.window_width), static_cast<uint32_t>(nav.window_height), 1};
    info.mipLevels = 1;
    info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    // Image, memory and view are made in that order, each only after the one before succeeded; a
    // fatal return leaves the handles made so far in target for the teardown.
    if (!vk_created(vkCreateImage(device, &info, nullptr, &target.image), target.image))
        return fatal(fatal_messages::image_failed);
    if (!allocate_image_memory(device, renderer.memory_properties, target))
        return fatal(fatal_messages::out_of_gpu_memory);
    const VkImageViewCreateInfo view = view_info(target.image, target.format_used, aspect);
    if (!vk_created(vkCreateImageView(device, &view, nullptr, &target.view), target.view))
        return fatal(fatal_messages::image_failed);
}
