// Reading pixels back from the depth image (D16_UNORM, one unsigned 16-bit value per texel) and the
// select image (B8G8R8A8_UNORM, bytes blue, green, red, alpha). Only the region a read needs is
// copied to the host: one texel, or the 11 x 11 window around the cursor clipped to the image. Its
// rows lie `row_pitch` bytes apart, which may be more than a row's texels take. Every read checks
// that the texel lies inside the region and the bytes; what lies outside the image reads as the
// background of its kind.
#pragma once

#include "view/pick_window.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>


// Pixels of an image: x to the right, y downwards, origin at the top-left corner.
struct PixelRegion {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int32_t u, int32_t v) const { return u >= x && u < x + width && v >= y && v < y + height; }
};

// The square of texels within `half` of (x, y), clipped to an image of width x height; empty when
// none of it lies inside.
PixelRegion clipped_window(int32_t x, int32_t y, int32_t half, int32_t width, int32_t height);

// The part of a region that lies in an image of width x height; empty when none does.
PixelRegion clipped_region(const PixelRegion& region, int32_t width, int32_t height);

// Texels copied out of an image: the region they cover and the bytes, row after row.
struct RegionBytes {
    PixelRegion region;
    std::span<const uint8_t> bytes;
    size_t row_pitch = 0;
};

// The depth at image texel (u, v): the 16-bit value / 65535 clamped to 0..1; 1.0 (no surface)
// outside the region.
float depth_at(const RegionBytes& texels, int32_t u, int32_t v);

// Red, green and blue 0..255 of the select image texel (u, v); (0, 0, 0) outside the region.
PickPixel colour_at(const RegionBytes& texels, int32_t u, int32_t v);

// The 121 colour ids of the window around (x, y); texels outside the region read (0, 0, 0).
PickWindow colour_window(const RegionBytes& texels, int32_t x, int32_t y);
