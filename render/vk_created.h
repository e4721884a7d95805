// Checks the result of a Vulkan creation: on failure the handle is set back to null, so that
// teardown never releases what was not made.
#pragma once

#include <vulkan/vulkan.h>

template <typename Handle>
bool vk_created(VkResult result, Handle& handle)
{
    if (result == VK_SUCCESS)
        return true;
    handle = VK_NULL_HANDLE;
    return false;
}
