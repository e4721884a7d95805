/*
 * Turns wheel and middle-drag motion into signed zoom steps, applies a step as the factor 1 +
 * step, and clamps the new scale against per-radius bounds.
 */
#include "view/zoom_steps.h"

#include <algorithm>

namespace {

// The smallest zoom factor accepted, exclusive.
constexpr double kLeastFactor = 0.1;

// Wheel divisors by the time since the previous wheel message.
struct WheelBand {
    double below_seconds;
    float divisor;
};
constexpr WheelBand kWheelBands[] = {{0.2, 370.0f}, {0.4, 1200.0f}, {0.6, 3800.0f}};
constexpr float kSlowDivisor = 7200.0f;

} // namespace

// Quicker wheel messages divide by less: delta 120 at 0.3 s matches the 0.4 band, giving 0.1; at
// 0.6 s or later it gives 120 / 7200.
float wheel_zoom_step(int32_t delta, float seconds, bool inverse)
{
    float divisor = kSlowDivisor;
    for (const WheelBand& band : kWheelBands) {
        if (static_cast<double>(seconds) < band.below_seconds) {
            divisor = band.divisor;
            break;
        }
    }
    const float step = static_cast<float>(delta) / divisor;
    return inverse ? -step : step;
}

// dy = -100 over height 600 gives 0.5.
float middle_drag_zoom_step(int32_t dy, int32_t height, bool inverse)
{
    const float step = 3.0f * static_cast<float>(-dy) / static_cast<float>(height);
    return inverse ? -step : step;
}

// A step of -0.95 gives factor 0.05, not above 0.1, so the scale stays.
float zoomed_scale(float zoom_scale, float step)
{
    const float factor = 1.0f + step;
    return static_cast<double>(factor) > kLeastFactor ? zoom_scale * factor : zoom_scale;
}

// A scale already outside the per-radius range may move back toward it but never further out.
float bounded_zoom_scale(float before, float after, float view_radius)
{
    const float least = std::min(before, kLeastZoomScalePerRadius * view_radius);
    const float most = std::max(before, kMostZoomScalePerRadius * view_radius);
    if (after < least) {
        return least;
    }
    if (after > most) {
        return most;
    }
    return after;
}
