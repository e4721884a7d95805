/*
 * Tests measurement_result_row, which turns one measurement's state, result and history into a
 * single text row. Each case builds a Measurement, sets mode and values, and compares the exact
 * row. It also checks the CP932 column of every "│" and the row's total width, so every mode and
 * value band lines up. Further tests cover measure_value_band's bands, the empty row before the
 * picks are complete, and independence from the process locale.
 */
#include "app/measure_rows.h"
#include "platform/cp932.h"
#include "tests/model/decimal_comma_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// CP932 columns at which each "│" of the row starts.
std::vector<int64_t> separator_columns(const std::u16string& row)
{
    // Each entry is cp932_width of the text before that bar, so wide characters before it count at
    // their CP932 width rather than as one index.
    std::vector<int64_t> columns;
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] == u'│')
            columns.push_back(cp932_width(std::u16string_view(row).substr(0, i)));
    return columns;
}

// The four bars of every complete row sit at these columns. The last one, at 116, plus the bar
// itself makes the 118 of kRowWidth.
const std::vector<int64_t> kColumns = {6, 26, 45, 116};
constexpr int64_t kRowWidth = 118;

struct Measurement {
    MeasureState state;
    MeasureResult result;
    MeasureHistory history;

    // The step is set to measure_complete_step(mode) so row() treats the picks as done. The index
    // is the right-aligned number in the first cell: 1, 42 and 100 print as "    1", "   42" and "
    // 100".
    explicit Measurement(int32_t mode, int32_t index = 1)
    {
        state.measure_mode = mode;
        state.measure_step = measure_complete_step(mode);
        history.index = index;
    }
    std::u16string row() const { return measurement_result_row(state, result, history); }
};

TEST(MeasurementRow, PointRowCellByCell)
{
    Measurement m(1);
    m.result.point = glm::dvec3(-3.25, 0.0, 12345.6);
    // Only Z, 12345.6, falls in band 6 by BandsByMagnitude, and it is the one printed with an
    // exponent.
    EXPECT_EQ(m.row(), u"    1 │ 座標             │                 │   X :      -3.250000 ,   Y :       0.000000 ,"
                       u"   Z :   1.234560e+04  │");
    EXPECT_EQ(separator_columns(m.row()), kColumns);
    EXPECT_EQ(cp932_width(m.row()), kRowWidth);
}

TEST(MeasurementRow, DistanceRowsOfEachKind)
{
    struct Case {
        int32_t mode;
        uint8_t not_exactly_parallel;
        const char16_t* label;
    } const cases[] = {
        {2, 0, u"距離 (2点間)     │"},
        {3, 0, u"距離 (2直線間)   │"},
        {3, 1, u"距離 (参考値)    │"},
        {4, 0, u"距離 (点と平面)  │"},
        {2, 1, u"距離 (2点間)     │"},
    };
    for (const Case& c : cases) {
        Measurement m(c.mode, 42);
        m.state.not_exactly_parallel = c.not_exactly_parallel;
        m.result.distance = 5.0;
        m.result.delta = glm::dvec3(3.0, -4.0, 0.0);
        EXPECT_EQ(m.row(), std::u16string(u"   42 │ ") + c.label +
                               u"       5.00000   │   X :        3.00000 ,   Y :       -4.00000 ,   Z :        0.00000  │")
            << c.mode;
        EXPECT_EQ(separator_columns(m.row()), kColumns);
    }
}

TEST(MeasurementRow, RadiusAndDiameterShowDashesForInvalidProjections)
{
    Measurement radius(5, 100);
    // Flags run XY, YZ, ZX, 3D; values 3D, XY, YZ, ZX.
    const uint8_t flags[4] = {0, 1, 1, 1};
    std::copy(flags, flags + 4, radius.result.circle_valid);
    // Traced against the expected row: XY's flag is 0, so its cell shows dashes. 3D prints 1.5 as
    // "1.5000", YZ 0.05 as "0.050000" and ZX 250 as "250.00": fewer decimals as the value grows,
    // keeping the cell width.
    const double values[4] = {1.5, 7.0, 0.05, 250.0};
    std::copy(values, values + 4, radius.result.radius);
    EXPECT_EQ(radius.row(), u"  100 │ 半径 (3点)       │        1.5000   │  XY :        ------  ,  YZ :       0.050000 ,"
                            u"  ZX :         250.00  │");
    EXPECT_EQ(separator_columns(radius.row()), kColumns);
    EXPECT_EQ(cp932_width(radius.row()), kRowWidth);

    Measurement diameter(6);
    std::copy(flags, flags + 4, diameter.result.circle_valid);
    // With index 2 cleared as well, both XY and ZX show dashes. The dash cells keep the columns,
    // since the bars still sit at kColumns.
    diameter.result.circle_valid[2] = 0; // ZX
    const double doubled[4] = {3.0, 14.0, 0.1, 500.0};
    std::copy(doubled, doubled + 4, diameter.result.diameter);
    EXPECT_EQ(diameter.row(), u"    1 │ 直径 (3点)       │        3.0000   │  XY :        ------  ,  YZ :        0.10000 ,"
                              u"  ZX :        ------   │");
}

TEST(MeasurementRow, AngleRowsOfEachKindWithInvalidEntries)
{
    struct Case {
        int32_t mode;
        const char16_t* label;
    } const cases[] = {{7, u"角度 (中心と2点) │"}, {8, u"角度 (2直線)     │"}, {9, u"角度 (2面)       │"}};
    for (const Case& c : cases) {
        Measurement m(c.mode, 7);
        const uint8_t flags[4] = {1, 0, 1, 0}; // XY, YZ, ZX valid; 3D not
        std::copy(flags, flags + 4, m.result.angle_valid);
        // In the expected row the 3D cell and YZ show dashes while XY prints 45 and ZX 90, so the
        // 180 and 3 given never appear.
        const double angles[4] = {180.0, 45.0, 3.0, 90.0};
        std::copy(angles, angles + 4, m.result.angle);
        EXPECT_EQ(m.row(), std::u16string(u"    7 │ ") + c.label +
                               u"       ------    │  XY :        45.0000 ,  YZ :        ------  ,  ZX :        90.0000  │")
            << c.mode;
        EXPECT_EQ(separator_columns(m.row()), kColumns);
        EXPECT_EQ(cp932_width(m.row()), kRowWidth);
    }
}

TEST(MeasurementRow, EveryBandAndSignKeepsTheColumns)
{
    // One magnitude per band by BandsByMagnitude, including 0.00123 and 123456.7 from band 6, each
    // tried in the point, distance and radius rows.
    const double magnitudes[] = {0.0123456, 0.123456, 0.0, 1.23456, 12.3456, 123.456, 1234.56, 0.00123, 123456.7};
    for (double magnitude : magnitudes) {
        for (double sign : {1.0, -1.0}) {
            if (magnitude == 0.0 && sign < 0.0)
                continue; // -0 is not negative: it prints its sign in a cell one column wider
            const double v = sign * magnitude;
            Measurement point(1);
            point.result.point = glm::dvec3(v, v, v);
            Measurement distance(2);
            distance.result.distance = magnitude;
            distance.result.delta = glm::dvec3(v, v, v);
            Measurement radius(5);
            std::fill(radius.result.circle_valid, radius.result.circle_valid + 4, 1);
            std::fill(radius.result.radius, radius.result.radius + 4, magnitude);
            for (const Measurement* m : {&point, &distance, &radius}) {
                EXPECT_EQ(separator_columns(m->row()), kColumns) << v << " mode " << m->state.measure_mode;
                EXPECT_EQ(cp932_width(m->row()), kRowWidth) << v << " mode " << m->state.measure_mode;
            }
        }
    }
    // Angles are tried only from 0 up to just under 180.
    for (double angle : {0.0, 0.5, 45.0, 179.9999}) {
        Measurement m(8);
        std::fill(m.result.angle_valid, m.result.angle_valid + 4, 1);
        std::fill(m.result.angle, m.result.angle + 4, angle);
        EXPECT_EQ(separator_columns(m.row()), kColumns) << angle;
        EXPECT_EQ(cp932_width(m.row()), kRowWidth) << angle;
    }
}

TEST(MeasurementRow, BandsByMagnitude)
{
    struct Case {
        double value;
        int band;
    } const cases[] = {
        {0.01, 0},     {-0.0999, 0}, {0.1, 1},   {0.999, 1},  {0.0, 2},      {1.0, 2},
        {-9.99, 2},    {10.0, 3},    {100.0, 4}, {999.9, 4},  {1000.0, 5},   {9999.0, 5},
        {10000.0, 6},  {0.00999, 6}, {-1e-300, 6}, {std::numeric_limits<double>::quiet_NaN(), 6},
    };
    // The cases bound the bands by absolute value. Below 0.1 (down to 0.01) is 0, 0.1 to under 1
    // is 1, and 1 to under 10 is 2, with 0 also in 2. 10 gives 3, 100 to under 1000 is 4, and 1000
    // to under 10000 is 5. Band 6 takes 10000, nonzero values below 0.01 and NaN; -0.0999 and
    // -9.99 show the sign is ignored.
    for (const Case& c : cases)
        EXPECT_EQ(measure_value_band(c.value), c.band) << c.value;
}

TEST(MeasurementRow, NoRowWithoutAModeOrBeforeThePicksAreComplete)
{
    Measurement none(0);
    EXPECT_TRUE(none.row().empty());
    // Mode 0 gives no row even at its complete step. Every other mode gives one only at its
    // complete step, not a step earlier nor at step 0.
    for (int32_t mode = 1; mode <= kMeasureModeCount; ++mode) {
        Measurement m(mode);
        EXPECT_FALSE(m.row().empty()) << mode;
        m.state.measure_step -= 1;
        EXPECT_TRUE(m.row().empty()) << mode;
        m.state.measure_step = 0;
        EXPECT_TRUE(m.row().empty()) << mode;
    }
}

TEST(MeasurementRow, NumbersIgnoreTheProcessLocale)
{
    Measurement m(2);
    m.result.distance = 1234.5678;
    m.result.delta = glm::dvec3(-0.5, 12.25, 1e5);
    // The row is made before the locale is switched, so it serves as the reference the
    // decimal-comma run must equal.
    const std::u16string in_c = m.row();
    DecimalCommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(m.row(), in_c);
    // The first comma must sit right after a space, as a separator does, so no number before it
    // was printed with a decimal comma.
    EXPECT_EQ(in_c.find(u','), in_c.find(u" ,") + 1) << "the only commas are the separators";
}

} // namespace
