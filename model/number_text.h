// Fixed-width number texts for the model-information table: a float printed in 12 or 13
// columns, right-aligned, with the decimals chosen by the value's magnitude.
#pragma once

#include <string>

// The value in 12 columns: six significant digits ("%12.7f" for magnitudes 0.01 to 0.1 down to
// "%12.2f" for 1000 to 10000, "%12.5f" for zero), "%12.5e" for every other value (below 0.01,
// from 10000 on, infinite or NaN). Bands include their lower magnitude and exclude the upper,
// compared in single precision; printed in the C locale.
std::u16string format_value_12(float value);

// The same in 13 columns with seven significant digits ("%13.8f" .. "%13.3f", "%13.6e").
std::u16string format_value_13(float value);

// Decimals of the fixed form of the 13-column text (8 for magnitudes 0.01 to 0.1 down to 3 for
// 1000 to 10000, 6 for zero), or -1 where the exponent form applies.
int fixed_decimals_13(float value);
