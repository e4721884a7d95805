/*
 * Clips read-back regions to the image and decodes 16-bit depth and BGRA colour texels from
 * row-pitched bytes. A texel outside the copied region, or beyond its bytes, reads as a fixed
 * fallback instead of touching memory.
 */
#include "view/texel_extraction.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kDepthTexelBytes = 2;
constexpr size_t kColourTexelBytes = 4;

// The first byte of texel (u, v) of the region, or nullptr when the texel or its bytes lie outside.
const uint8_t* texel_bytes(const RegionBytes& texels, int32_t u, int32_t v, size_t texel_size)
{
    if (!texels.region.contains(u, v)) {
        return nullptr;
    }
    // Offsets are taken from the region's origin with rows pitch bytes apart; e.g. region at (10,
    // 20), pitch 64, colour texel (12, 21) gives 64 + 8 = 72.
    const size_t offset = static_cast<size_t>(v - texels.region.y) * texels.row_pitch +
                          static_cast<size_t>(u - texels.region.x) * texel_size;
    // Guards a span shorter than the region implies, such as a last row without its full pitch.
    if (offset + texel_size > texels.bytes.size()) {
        return nullptr;
    }
    return texels.bytes.data() + offset;
}

} // namespace

PixelRegion clipped_region(const PixelRegion& region, int32_t width, int32_t height)
{
    const int32_t left = std::max(region.x, 0);
    const int32_t top = std::max(region.y, 0);
    const int32_t right = std::min(region.x + region.width, width);
    const int32_t bottom = std::min(region.y + region.height, height);
    // A region with no overlap collapses to the default, width and height 0.
    if (left >= right || top >= bottom) {
        return PixelRegion{};
    }
    return PixelRegion{left, top, right - left, bottom - top};
}

PixelRegion clipped_window(int32_t x, int32_t y, int32_t half, int32_t width, int32_t height)
{
    return clipped_region(PixelRegion{x - half, y - half, 2 * half + 1, 2 * half + 1}, width, height);
}

float depth_at(const RegionBytes& texels, int32_t u, int32_t v)
{
    const uint8_t* p = texel_bytes(texels, u, v, kDepthTexelBytes);
    if (p == nullptr) {
        // 1.0 is the far depth, so a texel that cannot be read counts as no surface.
        return 1.0f;
    }
    uint16_t value = 0;
    std::memcpy(&value, p, sizeof value);
    return std::clamp(static_cast<float>(value) / 65535.0f, 0.0f, 1.0f);
}

PickPixel colour_at(const RegionBytes& texels, int32_t u, int32_t v)
{
    const uint8_t* p = texel_bytes(texels, u, v, kColourTexelBytes);
    if (p == nullptr) {
        return PickPixel{0, 0, 0};
    }
    // Bytes are blue, green, red, alpha: red comes from byte 2 and alpha is dropped.
    return PickPixel{p[2], p[1], p[0]};
}

PickWindow colour_window(const RegionBytes& texels, int32_t x, int32_t y)
{
    PickWindow window{};
    for (int32_t j = 0; j < kPickWindowSide; ++j) {
        for (int32_t i = 0; i < kPickWindowSide; ++i) {
            // Filled row by row in PickWindow's layout; texels outside read (0, 0, 0), not the
            // white of an undrawn select image.
            window[static_cast<size_t>(kPickWindowSide * j + i)] =
                colour_at(texels, x - kPickWindowHalf + i, y - kPickWindowHalf + j);
        }
    }
    return window;
}
