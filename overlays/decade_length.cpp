/*
 * Finds the power of ten for a box's largest edge by dividing or multiplying by ten until the
 * value crosses 1.
 */
#include "overlays/decade_length.h"

#include <cmath>

namespace {

// The longest loop: a finite float lies within 10^-46 .. 10^39.
constexpr int kMaxDecades = 64;

float divided_by_ten(float q) { return static_cast<float>(static_cast<double>(q) / 10.0); }
float times_ten(float q) { return static_cast<float>(static_cast<double>(q) * 10.0); }

} // namespace

float decade_length(float b)
{
    if (!(b > 0.0f) || !std::isfinite(b)) {
        return 1.0f;
    }
    int n = 0;
    if (b >= 1.0f) {
        for (float q = divided_by_ten(b); q > 1.0f && n < kMaxDecades; q = divided_by_ten(q)) {
            ++n;
        }
        return static_cast<float>(std::pow(10.0, n));
    }
    // Below 1 the count stops as soon as ten times b reaches 1, so 0.5 gives 1, not 0.1.
    for (float q = times_ten(b); q < 1.0f && n < kMaxDecades; q = times_ten(q)) {
        ++n;
    }
    return static_cast<float>(1.0 / std::pow(10.0, n));
}
