// The section position box of the ribbon as pure functions: how a position is printed, the list
// of positions offered for the models' range on the plane's normal axis, and how typed text
// becomes a position inside that range. Texts are UTF-8; numbers are read and written in the "C"
// locale whatever the process locale is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A position as the box shows it: seven significant digits, with seven leading blanks for
// non-negative values and six for negative ones (the sign takes the seventh place), the decimals
// chosen by the band of x:
//   [0.01, 0.1) "%.8f", [0.1, 1) "%.7f", 0 or [1, 10) "%.6f", [10, 100) "%.5f", [100, 1000) "%.4f",
//   [1000, 10000) "%.3f", and the same for the negative bands (-0.1, -0.01] and so on;
//   any other positive value "  %.6e"; any other value (negative, not a number) " %.6e".
std::string format_position_value(float x);

// The positions the box lists for a range lo..hi of the given size: lo, every multiple of the
// step strictly between lo and hi (the first always), then hi. The step is a tenth of the size's
// decade (10^(floor(log10 size) - 1)), so 11 to 102 positions. A size of 0, or one that is not
// finite, gives lo alone.
std::vector<float> section_position_list(float lo, float hi, float size);

// The box's texts for those positions.
std::vector<std::string> section_position_texts(float lo, float hi, float size);

// Typed text as a position, read the way atof reads it: leading white space skipped, the longest
// prefix that forms a number read, 0 without one; narrowed to float.
float parse_position_text(std::string_view text);

// v clamped to [min, max]: above max gives max; anything that is not a number at least min (NaN
// included) gives min.
float clamp_position(float v, float min, float max);
