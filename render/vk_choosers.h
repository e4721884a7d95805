// The choices of bring-up as pure functions over what the device and the surface report:
// queue family, surface format, present mode, swapchain parameters and memory type.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <optional>
#include <span>

// The first family whose queues do graphics and compute and that can present (can_present[i]
// for family i). Empty when no family has all three.
std::optional<uint32_t> choose_queue_family(std::span<const VkQueueFamilyProperties> families,
                                            std::span<const VkBool32> can_present);

// B8G8R8A8_UNORM when the surface offers it (so that colours stay linear and the select pass
// matches the swapchain); a single UNDEFINED entry also gives UNORM; otherwise the first format.
// Empty when the surface reports no format.
std::optional<VkSurfaceFormatKHR> choose_surface_format(std::span<const VkSurfaceFormatKHR> formats);

// Whether the requested present mode can be used: FIFO always, any other mode when reported.
bool present_mode_supported(VkPresentModeKHR requested, std::span<const VkPresentModeKHR> modes);

// Images to ask for: 3, raised to the surface's minimum, lowered to its maximum when it has one.
uint32_t choose_image_count(const VkSurfaceCapabilitiesKHR& caps);

// IDENTITY when supported, else the surface's current transform.
VkSurfaceTransformFlagBitsKHR choose_pre_transform(const VkSurfaceCapabilitiesKHR& caps);

// The first of OPAQUE, PRE_MULTIPLIED, POST_MULTIPLIED, INHERIT the surface supports; previous
// when it supports none.
VkCompositeAlphaFlagBitsKHR choose_composite_alpha(const VkSurfaceCapabilitiesKHR& caps,
                                                   VkCompositeAlphaFlagBitsKHR previous);

// The swapchain extent: the surface's current extent when it fixes one, else the window size
// (pixels, negative taken as 0) clamped to the surface's limits.
VkExtent2D choose_extent(const VkSurfaceCapabilitiesKHR& caps, int32_t window_width, int32_t window_height);

// The first memory type allowed by type_bits whose flags contain wanted; type 0 when none does.
uint32_t choose_memory_type(const VkPhysicalDeviceMemoryProperties& properties, uint32_t type_bits,
                            VkMemoryPropertyFlags wanted);

