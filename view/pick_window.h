// The window of colour ids read back around a click: 11 x 11 pixels of the select image.
#pragma once

#include "view/pick_ids.h"

#include <array>
#include <cstdint>

// The half width of the window: the click point and 5 pixels on every side.
inline constexpr int32_t kPickWindowHalf = 5;
inline constexpr int32_t kPickWindowSide = 2 * kPickWindowHalf + 1;

// Entry 11 j + i holds the pixel at (x - 5 + i, y - 5 + j) around the click point (x, y), rows top
// to bottom; entry 60 is the click point itself. Pixels outside the image read (0, 0, 0).
using PickWindow = std::array<PickPixel, kPickWindowSide * kPickWindowSide>;
