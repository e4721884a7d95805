/*
 * Fills a list of UTF-16 lines describing one device, labelled as GPU 0: the GPU count, then the
 * device's name, vendor and device IDs in hexadecimal and its API version, set between frame lines
 * of 50 asterisks. Numbers are formatted as ASCII and widened character by character; the name is
 * converted from UTF-8.
 */
#include "render/device_lines.h"

#include "platform/text_codec.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t kFrameWidth = 50;

std::u16string ascii(const char* text)
{
    return std::u16string(text, text + std::strlen(text));
}

// The device name is UTF-8 from the driver; an ill-formed name is shown empty rather than mangled.
std::u16string device_name(const VkPhysicalDeviceProperties& properties)
{
    // Bounded by the array size, so a name filling the whole array without a terminator is still
    // read within it.
    const size_t length = strnlen(properties.deviceName, VK_MAX_PHYSICAL_DEVICE_NAME_SIZE);
    const auto name = utf8_to_utf16(std::string_view(properties.deviceName, length));
    return name ? *name : std::u16string();
}

std::u16string printed(const char* format, uint32_t a, uint32_t b = 0, uint32_t c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return ascii(text);
}

} // namespace

void write_device_lines(std::vector<std::u16string>& list, uint32_t gpu_count,
                        const VkPhysicalDeviceProperties& properties)
{
    // Entries 0 to 7 are written, so kDeviceLineCount must be at least 8.
    list.resize(kDeviceLineCount);
    const std::u16string frame(kFrameWidth, u'*');
    const uint32_t v = properties.apiVersion;
    list[0] = frame;
    list[1] = u"Gpu Count : " + printed("%u", gpu_count);
    list[2] = frame;
    list[3] = u"Gpu[0] : Gpu Name : " + device_name(properties);
    list[4] = u"Gpu[0] : Vender ID : " + printed("0x%X", properties.vendorID);
    list[5] = u"Gpu[0] : Device ID : " + printed("0x%X", properties.deviceID);
    // Major from bit 22 up, ten bits of minor from bit 12, twelve bits of patch: 0x403000 prints
    // 1.3.0.
    list[6] = u"Gpu[0] : Api Version : " + printed("%u.%u.%u", v >> 22, (v >> 12) & 0x3FFu, v & 0xFFFu);
    list[7] = frame;
}
