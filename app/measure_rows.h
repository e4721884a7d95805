// The rows of the output pane's measurement list: one line per completed measurement with its
// running number, its kind, its value and either the value's X, Y and Z components (points and
// distances) or the value projected on XY, YZ and ZX (radius, diameter, angles), in fixed
// columns separated by "│". Widths are CP932 bytes: "│" starts at columns 6, 26, 45 and 116 and
// a row is 118 columns wide. The number of decimals follows the value's magnitude; numbers are
// written in the "C" locale.
#pragma once

#include "view/view_settings.h"

#include <string>

// The row of the measurement just computed; empty while no mode is on or the mode's picks are not
// complete (a dropped measurement has been reset to step 0). The number is history.index.
std::u16string measurement_result_row(const MeasureState& measure, const MeasureResult& result,
                                      const MeasureHistory& history);

// Magnitude bands of a value, tested in this order: b1 0.01 <= |v| < 0.1, b2 0.1 <= |v| < 1,
// b3 v = 0 or 1 <= |v| < 10, b4 to b6 the next decades up to 10000, b7 everything else (tiny,
// huge and not a number). Returned as 0 (b1) to 6 (b7).
int measure_value_band(double value);
