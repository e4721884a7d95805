/*
 * Each function picks one bring-up setting from values already queried from the device or surface,
 * and calls no Vulkan function itself, so it can run in any order. Where nothing fits, the
 * optional results are empty and the others fall back to a fixed or previous value.
 */
#include "render/vk_choosers.h"

#include <algorithm>

namespace {

// The surface lets the swapchain choose its extent when the current width is this value.
constexpr uint32_t kExtentChosenBySwapchain = 0xFFFFFFFFu;
// Swapchain images asked for before the surface's limits apply.
constexpr uint32_t kPreferredImageCount = 3;

uint32_t clamp_size(int32_t size, uint32_t low, uint32_t high)
{
    // A negative size becomes 0, and max(low, high) keeps the clamp valid when a surface reports a
    // maximum below its minimum; for example, size -5 with limits 1..4096 gives 1.
    const uint32_t value = size > 0 ? static_cast<uint32_t>(size) : 0u;
    return std::clamp(value, low, std::max(low, high));
}

} // namespace

std::optional<uint32_t> choose_queue_family(std::span<const VkQueueFamilyProperties> families,
                                            std::span<const VkBool32> can_present)
{
    constexpr VkQueueFlags wanted = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT;
    // Only indices present in both spans are checked.
    const size_t count = std::min(families.size(), can_present.size());
    for (size_t i = 0; i < count; ++i) {
        if ((families[i].queueFlags & wanted) == wanted && can_present[i] == VK_TRUE)
            return static_cast<uint32_t>(i);
    }
    return std::nullopt;
}

std::optional<VkSurfaceFormatKHR> choose_surface_format(std::span<const VkSurfaceFormatKHR> formats)
{
    if (formats.empty())
        return std::nullopt;
    // A single UNDEFINED entry leaves the format free; its colour space is kept.
    if (formats.size() == 1 && formats[0].format == VK_FORMAT_UNDEFINED)
        return VkSurfaceFormatKHR{VK_FORMAT_B8G8R8A8_UNORM, formats[0].colorSpace};
    for (const auto& f : formats) {
        if (f.format == VK_FORMAT_B8G8R8A8_UNORM)
            return f;
    }
    return formats[0];
}

bool present_mode_supported(VkPresentModeKHR requested, std::span<const VkPresentModeKHR> modes)
{
    // Vulkan requires every surface to support FIFO, so it needs no lookup.
    if (requested == VK_PRESENT_MODE_FIFO_KHR)
        return true;
    return std::find(modes.begin(), modes.end(), requested) != modes.end();
}

uint32_t choose_image_count(const VkSurfaceCapabilitiesKHR& caps)
{
    // For example, a minimum of 2 with no maximum (0) gives 3; minimum 2 and maximum 2 give 2; a
    // minimum of 4 gives 4.
    uint32_t count = std::max(kPreferredImageCount, caps.minImageCount);
    if (caps.maxImageCount != 0 && caps.maxImageCount < count)
        count = caps.maxImageCount;
    return count;
}

VkSurfaceTransformFlagBitsKHR choose_pre_transform(const VkSurfaceCapabilitiesKHR& caps)
{
    if (caps.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR)
        return VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR;
    return caps.currentTransform;
}

VkCompositeAlphaFlagBitsKHR choose_composite_alpha(const VkSurfaceCapabilitiesKHR& caps,
                                                   VkCompositeAlphaFlagBitsKHR previous)
{
    constexpr VkCompositeAlphaFlagBitsKHR order[] = {
        VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR,
        VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR,
        VK_COMPOSITE_ALPHA_POST_MULTIPLIED_BIT_KHR,
        VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR,
    };
    for (const auto alpha : order) {
        if (caps.supportedCompositeAlpha & alpha)
            return alpha;
    }
    return previous;
}

VkExtent2D choose_extent(const VkSurfaceCapabilitiesKHR& caps, int32_t window_width, int32_t window_height)
{
    // A fixed extent is used as is, whatever the window size.
    if (caps.currentExtent.width != kExtentChosenBySwapchain)
        return caps.currentExtent;
    return VkExtent2D{
        clamp_size(window_width, caps.minImageExtent.width, caps.maxImageExtent.width),
        clamp_size(window_height, caps.minImageExtent.height, caps.maxImageExtent.height),
    };
}

uint32_t choose_memory_type(const VkPhysicalDeviceMemoryProperties& properties, uint32_t type_bits,
                            VkMemoryPropertyFlags wanted)
{
    // Bounded by VK_MAX_MEMORY_TYPES (32), so the index stays inside memoryTypes and the shift
    // stays below 32 bits.
    const uint32_t count = std::min<uint32_t>(properties.memoryTypeCount, VK_MAX_MEMORY_TYPES);
    for (uint32_t i = 0; i < count; ++i) {
        // Bit i of type_bits set means memory type i may back the resource; for example, bits
        // 0b0110 allow types 1 and 2 only.
        const bool allowed = (type_bits >> i) & 1u;
        if (allowed && (properties.memoryTypes[i].propertyFlags & wanted) == wanted)
            return i;
    }
    return 0;
}

