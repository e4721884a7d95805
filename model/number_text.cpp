/*
 * Picks the decimals from the value's magnitude band, prints the fixed form with put_fixed or,
 * outside every band, the exponent form with put_exponent, and pads with spaces on the left to the
 * column width. The 13-column texts and fixed_decimals_13 reuse the 12-column choice plus one
 * decimal.
 */
#include "model/number_text.h"

#include "model/c_number_text.h"

#include <cmath>

namespace {

// Decimals of the 12-column text by magnitude band; the 13-column text shows one more.
struct MagnitudeBand {
    float low;  // included
    float high; // excluded
    int decimals_12;
};

// Each band keeps six significant digits, e.g. 12.5 falls in [10, 100) and gets 4 decimals,
// printing 12.5000 after five spaces.
constexpr MagnitudeBand kBands[] = {
    {0.01f, 0.1f, 7},
    {0.1f, 1.0f, 6},
    {1.0f, 10.0f, 5},
    {10.0f, 100.0f, 4},
    {100.0f, 1000.0f, 3},
    {1000.0f, 10000.0f, 2},
};
constexpr int kZeroDecimals12 = 5;
constexpr int kExponentDecimals12 = 5;

// Decimals of the fixed form for the 12-column text, or -1 when the exponent form applies.
int fixed_decimals_12(float value)
{
    if (value == 0.0f) {
        return kZeroDecimals12;
    }
    const float magnitude = std::fabs(value);
    for (const MagnitudeBand& band : kBands) {
        if (band.low <= magnitude && magnitude < band.high) {
            return band.decimals_12;
        }
    }
    // Below 0.01, from 10000 on, and for infinity or NaN (which fails every comparison) no band
    // matches.
    return -1;
}

std::u16string format_value(float value, int width)
{
    // extra is 0 for 12 columns and 1 for 13, so either form gets one more decimal in the wider
    // text.
    const int extra = width - 12;
    const int fixed_decimals = fixed_decimals_12(value);
    char digits[kMaxNumberTextLength];
    char* end = fixed_decimals >= 0 ? put_fixed(digits, value, fixed_decimals + extra)
                                    : put_exponent(digits, value, kExponentDecimals12 + extra);
    const int length = static_cast<int>(end - digits);
    // A text already as wide as width or wider gets no padding and is never cut.
    std::u16string text(length < width ? width - length : 0, u' ');
    text.append(digits, end);
    return text;
}

} // namespace

std::u16string format_value_12(float value)
{
    return format_value(value, 12);
}

std::u16string format_value_13(float value)
{
    return format_value(value, 13);
}

int fixed_decimals_13(float value)
{
    const int decimals = fixed_decimals_12(value);
    return decimals >= 0 ? decimals + 1 : -1;
}
