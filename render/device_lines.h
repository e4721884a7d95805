// The eight lines that describe the graphics device in the output pane's system list.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <string>
#include <vector>

// Lines the device description occupies at the top of the system list.
inline constexpr size_t kDeviceLineCount = 8;

// Cuts the list back to eight lines (or pads it with empty ones) and writes lines 0 to 7:
// frames of 50 asterisks around the device count, the name, the vendor and device ids in hex
// and the API version of device 0.
void write_device_lines(std::vector<std::u16string>& list, uint32_t gpu_count,
                        const VkPhysicalDeviceProperties& properties);
