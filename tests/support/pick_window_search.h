// Finding, in the 11 x 11 window of colour ids a pick reads around a pixel, the pixel of a kind
// nearest to it: where the tests find a line one pixel wide near a projected point.
#pragma once

#include "view/texel_extraction.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>

// The window pixel nearest the window's centre `centre` whose red channel (the file pass's kind)
// is `kind`, as a window position; none when no pixel of the window has it.
inline std::optional<glm::ivec2> nearest_of_kind(const PickWindow& window, glm::ivec2 centre, int32_t kind)
{
    std::optional<glm::ivec2> best;
    int32_t best_distance = 0;
    for (int32_t j = 0; j < kPickWindowSide; ++j) {
        for (int32_t i = 0; i < kPickWindowSide; ++i) {
            const glm::ivec2 offset(i - kPickWindowHalf, j - kPickWindowHalf);
            const int32_t distance = offset.x * offset.x + offset.y * offset.y;
            if (window[static_cast<size_t>(kPickWindowSide * j + i)].red == kind && (!best || distance < best_distance)) {
                best = centre + offset;
                best_distance = distance;
            }
        }
    }
    return best;
}
