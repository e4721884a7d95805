/*
 * Builds each measurement row from fixed cell patterns. measurement_result_row writes the running
 * number and the mode's label, then passes the result to the point, distance, circle or angle
 * builder. Each builder picks, for each value, the pattern row of that value's magnitude band from
 * measure_value_band. format_cell then replaces the pattern's one conversion with the number that
 * conversion_text writes in the C locale and left-pads to the conversion's width. signed_cell
 * drops one blank before a negative number, so a cell keeps its width in every band and sign and
 * the "│" separators stay in their columns.
 */
#include "app/measure_rows.h"

#include "model/c_number_text.h"

#include <cmath>
#include <string_view>

namespace {

// One pattern row per band that measure_value_band returns (0 to 6); the banded tables below are
// indexed by that band.
constexpr int kBandCount = 7;

// Cell patterns by band: text around one printf-style conversion (%.Nf, %.Ne, %W.Nf, %Wd).
// Point coordinates (X, Y, Z).
constexpr std::u16string_view kPointCells[kBandCount][3] = {
    {u"  X :     %.8f ,", u"   Y :     %.8f ,", u"   Z :     %.8f  │"},
    {u"  X :      %.7f ,", u"   Y :      %.7f ,", u"   Z :      %.7f  │"},
    {u"  X :       %.6f ,", u"   Y :       %.6f ,", u"   Z :       %.6f  │"},
    {u"  X :       %.5f ,", u"   Y :       %.5f ,", u"   Z :       %.5f  │"},
    {u"  X :       %.4f ,", u"   Y :       %.4f ,", u"   Z :       %.4f  │"},
    {u"  X :       %.3f ,", u"   Y :       %.3f ,", u"   Z :       %.3f  │"},
    {u"  X :   %.6e ,", u"   Y :   %.6e ,", u"   Z :   %.6e  │"},
};

// A distance.
constexpr std::u16string_view kDistanceCells[kBandCount] = {
    u"     %.7f   │ ", u"      %.6f   │ ", u"       %.5f   │ ", u"       %.4f   │ ",
    u"       %.3f   │ ", u"       %.2f   │ ", u"   %.5e   │ ",
};

// The X, Y and Z components of a distance.
constexpr std::u16string_view kComponentCells[kBandCount][3] = {
    {u"  X :      %.7f ,", u"   Y :      %.7f ,", u"   Z :      %.7f  │"},
    {u"  X :       %.6f ,", u"   Y :       %.6f ,", u"   Z :       %.6f  │"},
    {u"  X :        %.5f ,", u"   Y :        %.5f ,", u"   Z :        %.5f  │"},
    {u"  X :        %.4f ,", u"   Y :        %.4f ,", u"   Z :        %.4f  │"},
    {u"  X :        %.3f ,", u"   Y :        %.3f ,", u"   Z :        %.3f  │"},
    {u"  X :        %.2f ,", u"   Y :        %.2f ,", u"   Z :        %.2f  │"},
    {u"  X :    %.5e ,", u"   Y :    %.5e ,", u"   Z :    %.5e  │"},
};

// Radius or diameter in 3D, XY, YZ, ZX.
constexpr std::u16string_view kCircleCells[kBandCount][4] = {
    {u"      %.6f   │  ", u"XY :       %.6f ,", u"  YZ :       %.6f ,", u"  ZX :       %.6f  │"},
    {u"       %.5f   │  ", u"XY :        %.5f ,", u"  YZ :        %.5f ,", u"  ZX :        %.5f  │"},
    {u"        %.4f   │  ", u"XY :         %.4f ,", u"  YZ :         %.4f ,", u"  ZX :         %.4f  │"},
    {u"        %.3f   │  ", u"XY :         %.3f ,", u"  YZ :         %.3f ,", u"  ZX :         %.3f  │"},
    {u"        %.2f   │  ", u"XY :         %.2f ,", u"  YZ :         %.2f ,", u"  ZX :         %.2f  │"},
    {u"        %.1f   │  ", u"XY :         %.1f ,", u"  YZ :         %.1f ,", u"  ZX :         %.1f  │"},
    {u"    %.4e   │  ", u"XY :     %.4e ,", u"  YZ :     %.4e ,", u"  ZX :     %.4e  │"},
};

// An angle in 3D, XY, YZ, ZX, valid and not; a radius or diameter uses the same dash cells for
// its projections.
constexpr std::u16string_view kAngleCells[4] = {u"    %10.4f   │  ", u"XY :     %10.4f ,", u"  YZ :     %10.4f ,",
                                                u"  ZX :     %10.4f  │"};
// Shown in place of a value whose projection is not valid; each is as wide as the number cell of
// the same place (e.g. 21 columns for XY), so a dash shifts no later column.
constexpr std::u16string_view kDashCells[4] = {u"       ------    │  ", u"XY :        ------  ,",
                                               u"  YZ :        ------  ,", u"  ZX :        ------   │"};

// The history number right-aligned in four columns: index 7 gives "    7 │ ".
constexpr std::u16string_view kNumberCell = u" %4d │ ";
// Besides the label, this holds an empty cell where a distance row has its distance, so a point's
// X, Y and Z cells fall in the columns of a distance's components.
constexpr std::u16string_view kPointLabel = u"座標             │                 │ ";
// Indexed by mode - 1: mode 1 a point, 2 to 4 distances, 5 radius, 6 diameter, 7 to 9 angles, as
// in the switch of measurement_result_row.
constexpr std::u16string_view kLabels[kMeasureModeCount] = {
    kPointLabel,         u"距離 (2点間)     │", u"距離 (2直線間)   │", u"距離 (点と平面)  │", u"半径 (3点)       │",
    u"直径 (3点)       │", u"角度 (中心と2点) │", u"角度 (2直線)     │", u"角度 (2面)       │",
};
// Replaces mode 3's label when the result is flagged not_exactly_parallel; the distance cells
// after it are the same.
constexpr std::u16string_view kNotExactlyParallelLabel = u"距離 (参考値)    │";

// A negative value's minus sign takes the place of one blank, so the cell keeps its width.
constexpr size_t kXBlank = 5;
// The index of the first blank after the colon: 5 in "  X :" and 6 in "   Y :" and "   Z :".
constexpr size_t kYZBlank = 6;
// Distance cells start with blanks, so the one at index 0 makes room for the sign.
constexpr size_t kDistanceBlank = 0;

// The number in the C locale as the conversion at pattern[at] asks ("%.Nf", "%.Ne", "%W.Nf",
// "%Wd"); sets end to the index past the conversion.
std::u16string conversion_text(std::u16string_view pattern, size_t at, double value, size_t& end)
{
    // Optional width digits come first, as in printf.
    size_t i = at + 1;
    int width = 0;
    while (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9')
        width = width * 10 + (pattern[i++] - u'0');
    // With no '.', the precision stays 6; a '.' with no digits after it gives 0.
    int precision = 6;
    if (i < pattern.size() && pattern[i] == u'.') {
        precision = 0;
        ++i;
        while (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9')
            precision = precision * 10 + (pattern[i++] - u'0');
    }
    // Only e and d are told apart; any other letter, or the end of the pattern, is written as f.
    const char16_t conversion = i < pattern.size() ? pattern[i] : u'f';
    // end points past the letter, so the caller copies the rest of the pattern from there.
    end = i + 1;

    char digits[kMaxNumberTextLength];
    char* digits_end = digits;
    // For d, the value is truncated toward zero; the number cell passes the history index, which
    // is whole.
    if (conversion == u'e')
        digits_end = put_exponent(digits, value, precision);
    else if (conversion == u'd')
        digits_end = put_integer(digits, static_cast<int64_t>(value));
    else
        digits_end = put_fixed(digits, value, precision);
    std::u16string text;
    // Left-pads up to the width, and text as wide or wider gets no blanks: %10.4f of 90 writes 3
    // blanks and "90.0000", and %4d of 12 writes "  12".
    for (ptrdiff_t pad = width - (digits_end - digits); pad > 0; --pad)
        text.push_back(u' ');
    for (const char* c = digits; c != digits_end; ++c)
        text.push_back(static_cast<char16_t>(*c));
    return text;
}

// The pattern with its one conversion replaced by the value.
std::u16string format_cell(std::u16string_view pattern, double value)
{
    // Only the first '%' is replaced; a pattern without one comes back unchanged.
    const size_t at = pattern.find(u'%');
    if (at == std::u16string_view::npos)
        return std::u16string(pattern);
    size_t end = at;
    std::u16string cell(pattern.substr(0, at));
    cell += conversion_text(pattern, at, value, end);
    cell += pattern.substr(end);
    return cell;
}

// A minus sign makes the number one character longer, so the blank at index blank is erased. For
// example, X of -2.5 falls in band 2 and writes "-2.500000", 9 characters against 8 for 2.5;
// erasing index 5 keeps the cell at 22 columns.
std::u16string signed_cell(std::u16string_view pattern, double value, size_t blank)
{
    std::u16string cell = format_cell(pattern, value);
    if (value < 0.0 && blank < cell.size())
        cell.erase(blank, 1);
    return cell;
}

// Each coordinate takes its own band, so one point can show different decimals: (0.05, 5, 500)
// gives 8, 6 and 4 decimals.
std::u16string point_cells(const glm::dvec3& point)
{
    std::u16string cells;
    for (int axis = 0; axis < 3; ++axis) {
        const double v = point[axis];
        cells += signed_cell(kPointCells[measure_value_band(v)][axis], v, axis == 0 ? kXBlank : kYZBlank);
    }
    return cells;
}

// The distance cell, then the X, Y and Z of delta, each banded and signed on its own.
std::u16string distance_cells(const MeasureResult& result)
{
    std::u16string cells = signed_cell(kDistanceCells[measure_value_band(result.distance)], result.distance,
                                       kDistanceBlank);
    for (int axis = 0; axis < 3; ++axis) {
        const double v = result.delta[axis];
        cells += signed_cell(kComponentCells[measure_value_band(v)][axis], v, axis == 0 ? kXBlank : kYZBlank);
    }
    return cells;
}

// values run 3D, XY, YZ, ZX; valid runs XY, YZ, ZX, 3D.
std::u16string circle_cells(const double values[4], const uint8_t valid[4])
{
    std::u16string cells;
    for (int place = 0; place < 4; ++place) {
        // kProjectionOfValuePlace maps a place in values to its index in valid, because the two
        // arrays run in different orders.
        const bool is_valid = valid[kProjectionOfValuePlace[place]] != 0;
        const double v = values[place];
        // The 3D place is always written as a number; only a projection that is not valid becomes
        // its dash cell.
        cells += is_valid || place == place_3d ? format_cell(kCircleCells[measure_value_band(v)][place], v)
                                               : std::u16string(kDashCells[place]);
    }
    return cells;
}

// Unlike the circle builder, this one also turns the 3D angle into dashes when it is not valid.
// Angles use one fixed %10.4f per place and no band; the width leaves room for a minus sign, so
// -12.5 gives "  -12.5000".
std::u16string angle_cells(const MeasureResult& result)
{
    std::u16string cells;
    for (int place = 0; place < 4; ++place) {
        const bool is_valid = result.angle_valid[kProjectionOfValuePlace[place]] != 0;
        cells += is_valid ? format_cell(kAngleCells[place], result.angle[place]) : std::u16string(kDashCells[place]);
    }
    return cells;
}

} // namespace

// The tests run in order. Magnitudes below 0.01 other than exactly zero, 10000 and up, infinities
// and NaN (where every comparison is false) all fall to 6. For example, 0.05 gives 0, 5 gives 2,
// 250 gives 4, 0.001 gives 6 and -0.0 gives 2.
int measure_value_band(double value)
{
    const double a = std::fabs(value);
    if (a >= 0.01 && a < 0.1)
        return 0;
    if (a >= 0.1 && a < 1.0)
        return 1;
    if (value == 0.0 || (a >= 1.0 && a < 10.0))
        return 2;
    if (a >= 10.0 && a < 100.0)
        return 3;
    if (a >= 100.0 && a < 1000.0)
        return 4;
    if (a >= 1000.0 && a < 10000.0)
        return 5;
    return 6;
}

std::u16string measurement_result_row(const MeasureState& measure, const MeasureResult& result,
                                      const MeasureHistory& history)
{
    const int32_t mode = measure.measure_mode;
    // Before the step that measure_complete_step names for the mode, or with mode 0, the row is
    // empty.
    if (mode == 0 || measure.measure_step != measure_complete_step(mode))
        return {};
    // The index goes through format_cell as a double, and its %4d conversion truncates it back to
    // a whole number.
    std::u16string row = format_cell(kNumberCell, history.index);
    row += mode == 3 && measure.not_exactly_parallel ? kNotExactlyParallelLabel : kLabels[mode - 1];
    // Modes 2 to 4 share the distance cells, and every mode from 7 up takes the angle cells.
    switch (mode) {
    case 1:
        row += point_cells(result.point);
        break;
    case 2:
    case 3:
    case 4:
        row += distance_cells(result);
        break;
    case 5:
        row += circle_cells(result.radius, result.circle_valid);
        break;
    case 6:
        row += circle_cells(result.diameter, result.circle_valid);
        break;
    default:
        row += angle_cells(result);
        break;
    }
    return row;
}
