// The image barrier of one whole single-level image: its accesses before and after, and its layout
// change (the same layout on both sides when only the accesses are ordered).
#pragma once

#include <vulkan/vulkan.h>

inline VkImageMemoryBarrier layout_barrier(VkImage image, VkImageAspectFlags aspect, VkImageLayout from,
                                           VkImageLayout to, VkAccessFlags source_access,
                                           VkAccessFlags destination_access)
{
    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.srcAccessMask = source_access;
    barrier.dstAccessMask = destination_access;
    barrier.oldLayout = from;
    barrier.newLayout = to;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange = {aspect, 0, 1, 0, 1};
    return barrier;
}
