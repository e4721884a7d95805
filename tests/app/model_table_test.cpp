/*
 * Checks the text lines of the model information table: a header line plus one line per model,
 * with cells separated by "│". Every separator must fall at a fixed CP932 column offset from w,
 * the filename column's width. That width is the longest name, and 10 when only short names are
 * present. cells_of and separator_columns take a line apart, and expected_columns gives the
 * required separator positions. The cases cover an empty store, rows with Japanese names and three
 * formats, non-finite and extreme numbers, and model counts outside the store's range.
 */
#include "app/model_table.h"
#include "frame_fixture.h"
#include "model/model_set.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Starts with one empty cell and opens a new one at every "│", so n separators give n + 1 cells.
// For example, "a│b" gives {"a", "b"}, and a line ending in "│" gives an empty last cell.
std::vector<std::u16string> cells_of(const std::u16string& line)
{
    std::vector<std::u16string> cells(1);
    for (char16_t c : line) {
        if (c == u'│')
            cells.emplace_back();
        else
            cells.back().push_back(c);
    }
    return cells;
}

// CP932 columns at which each "│" of the line starts.
std::vector<int64_t> separator_columns(const std::u16string& line)
{
    // The column is the CP932 width of the text before the separator, not its UTF-16 index, so
    // each double-width character such as 部 or 【 moves later separators by two.
    std::vector<int64_t> columns;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == u'│')
            columns.push_back(cp932_width(std::u16string_view(line).substr(0, i)));
    return columns;
}

// With w = 10 this gives columns 15, 31, 83, 102, 121, 145 and 161, which means seven separators
// and eight cells. The header " 【 Filename 】" is 15 columns wide, which is w + 5 when w = 10.
std::vector<int64_t> expected_columns(int64_t w) { return {w + 5, w + 21, w + 73, w + 92, w + 111, w + 135, w + 151}; }

std::u16string sp(size_t n) { return std::u16string(n, u' '); }

TEST(ModelTable, WithoutModelsOnlyTheHeaderAtMinimumWidth)
{
    const auto models = make_models({});
    const auto lines = model_information_lines(*models);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], u" 【 Filename 】│  【 Facets 】│" + sp(19) + u" 【 Size 】" + sp(20) + u"│" + sp(3) +
                            u" 【 Area 】   │   【 Volume 】  │  【 Volume[XxYxZ] 】 │  【 Format 】│  【 Folder 】");
    EXPECT_EQ(separator_columns(lines[0]), expected_columns(10));
}

TEST(ModelTable, RowsCellByCell)
{
    const auto models = make_models({
        {u"/data/cube.stl", stl_binary, 12, {10.0f, 20.0f, 30.0f}, 2200.0f, 6000.0f, 6000.0f},
        {u"/data/部品/部品A.stl", stl_text_utf8, 1234567, {0.05f, 0.0f, 12345.6f}, 0.5f, 99.5f, 10000.0f},
        {u"verylongname_x.stl", stl_text, 7, {1.0f, 1.0f, 1.0f}, 6.0f, 1.0f, 1.0f},
    });
    const auto lines = model_information_lines(*models);
    ASSERT_EQ(lines.size(), 4u);
    const int64_t w = 18;  // "verylongname_x.stl"

    EXPECT_EQ(cells_of(lines[0])[0], u" 【 Filename 】" + sp(8));
    for (const auto& line : lines)
        EXPECT_EQ(separator_columns(line), expected_columns(w));

    const std::vector<std::u16string> cube = {
        u" cube.stl" + sp(10) + sp(4),
        u"           12 ",
        u"      10.00000  x      20.00000  x      30.00000  ",
        u"       2200.000  ",
        u"       6000.000  ",
        u"            6000.000  ",
        sp(7) + u"BINARY ",
        u"   /data",
    };
    EXPECT_EQ(cells_of(lines[1]), cube);

    const std::vector<std::u16string> part = {
        u" 部品A.stl" + sp(9) + sp(4),
        u"      1234567 ",
        u"    0.05000000  x      0.000000  x  1.234560e+04  ",
        u"      0.5000000  ",
        u"       99.50000  ",
        u"        1.000000e+04  ",
        sp(7) + u" ASCII ",
        u"   /data/部品",
    };
    EXPECT_EQ(cells_of(lines[2]), part);

    const auto last = cells_of(lines[3]);
    EXPECT_EQ(last[0], u" verylongname_x.stl" + sp(4));
    EXPECT_EQ(last[6], sp(7) + u" ASCII ");
    EXPECT_EQ(last[7], sp(3)) << "no folder: the row ends in the separator and three blanks";
    // The last separator starts at w + 151 and takes two columns, then three blanks precede the
    // folder: 151 + 2 + 3 = 156.
    EXPECT_EQ(cp932_width(lines[2]), w + 156 + cp932_width(u"/data/部品"));
}

TEST(ModelTable, NonFiniteValuesKeepTheColumns)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Infinities, NaN and values near the float limits must each fit within their cells, leaving
    // every separator at the w = 10 columns.
    const auto models = make_models({
        {u"/d/a.stl", stl_binary, 3, {inf, -inf, nan}, inf, nan, -inf},
        {u"/d/b.stl", stl_binary, 3, {3.4e38f, -3.4e38f, 1e-30f}, 3.4e38f, -3.4e38f, 1e-30f},
    });
    const auto lines = model_information_lines(*models);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines)
        EXPECT_EQ(separator_columns(line), expected_columns(10));
}

TEST(ModelTable, ModelCountOutsideTheStoreIsBounded)
{
    auto models = make_models({{u"/d/a.stl", stl_binary, 3, {1, 1, 1}, 1, 1, 1}});
    // The line count is bounded: a negative count gives only the header, and a count above the
    // store gives kMaxModels rows plus the header.
    models->model_count = -5;
    EXPECT_EQ(model_information_lines(*models).size(), 1u);
    models->model_count = kMaxModels + 100;
    EXPECT_EQ(model_information_lines(*models).size(), static_cast<size_t>(kMaxModels) + 1);
}

} // namespace
