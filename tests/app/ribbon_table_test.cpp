/*
 * Checks the main frame's ribbon table against a fixed list of commands. Every element that is not
 * a separator must appear exactly once, with the expected name, label and image. The tabs and the
 * panels must come in the listed order, and each split button must be followed by the three save
 * items. The exit and about buttons must carry their texts. The tests only read the table through
 * its accessors, so they need no window or application.
 */
#include "app/ribbon_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// One expected row. The name is compared with the element's own name and also serves as the
// failure message, so a wrong row is reported by its command rather than by its number.
struct ExpectedButton {
    int32_t id;
    const char* name;
    const char* label;
    int32_t image;
};

// Every command of the main frame's ribbon with its label and image.
const ExpectedButton kExpected[] = {
    {32777, "ID_FILE_OPEN_STL", "開く", 1},
    {32822, "ID_FILE_SAVE_STL", "保存", 40},
    {32823, "ID_FILE_SAVE_STL_ASCII", "STL(ASCII)で保存", kNoImage},
    {32826, "ID_FILE_SAVE_STL_BINARY", "STL(BINARY)で保存", kNoImage},
    {32824, "ID_FILE_SAVE_IGES", "IGES(ルールド面)で保存", kNoImage},
    {32776, "ID_VIEW_CLEAR", "クリア", 0},
    {32773, "ID_VIEW_FIT", "全体表示", 2},
    {32774, "ID_VIEW_COORDINATE", "座標系", 3},
    {32775, "ID_VIEW_ORIGIN", "座標軸", 4},
    {32778, "ID_VIEW_WIREFRAME", "ワイヤフレーム", 5},
    {32779, "ID_VIEW_HLR", "隠線消去", 6},
    {32780, "ID_VIEW_SHADING", "シェーディング", 7},
    {32781, "ID_VIEW_SHADING_WIRE", "シェーディング＋ワイヤ", 8},
    {32782, "ID_VIEW_BOUNDING_ALL", "全モデル", 9},
    {32783, "ID_VIEW_BOUNDING_SEL", "選択モデル", 10},
    {32784, "ID_VIEW_BOUNDING_EACH", "各モデル", 11},
    {32818, "ID_VIEW_DIMENSION_ENABLE", "寸法線の表示", 36},
    {32785, "ID_VIEW_DIMENSION_ALL", "全モデル", 32},
    {32786, "ID_VIEW_DIMENSION_SEL", "選択モデル", 33},
    {32787, "ID_VIEW_DIMENSION_EACH", "各モデル", 34},
    {32788, "ID_VIEW_DIMENSION_FIX", "寸法位置の固定", 35},
    {32789, "ID_SETTING_HEIGHT_DIRECTION_X", "X", 37},
    {32790, "ID_SETTING_HEIGHT_DIRECTION_Y", "Y", 38},
    {32791, "ID_SETTING_HEIGHT_DIRECTION_Z", "Z", 39},
    {32792, "ID_SECTION_XY", "XY断面", 19},
    {32793, "ID_SECTION_YZ", "YZ断面", 20},
    {32794, "ID_SECTION_ZX", "ZX断面", 21},
    {32795, "ID_SECTION_INVERSE", "逆方向", 22},
    {32797, "IDC_STATIC_SECTION_POS", "断面位置", kNoImage},
    {32796, "ID_SECTION_COMBO", "", kNoImage},
    {32798, "ID_MEASURE_POINT", "座標", 23},
    {32799, "ID_MEASURE_DISTANCE_A", "距離(2点間)", 24},
    {32800, "ID_MEASURE_DISTANCE_B", "距離(2直線間)", 25},
    {32801, "ID_MEASURE_DISTANCE_C", "距離(点と平面)", 26},
    {32802, "ID_MEASURE_RADIUS", "半径", 27},
    {32803, "ID_MEASURE_DIAMETER", "直径", 28},
    {32804, "ID_MEASURE_ANGLE_A", "角度(中心と2点)", 29},
    {32805, "ID_MEASURE_ANGLE_B", "角度(2直線)", 30},
    {32806, "ID_MEASURE_ANGLE_C", "角度(2面)", 31},
    {32807, "ID_DRAFT_X", "X", 12},
    {32808, "ID_DRAFT_Y", "Y", 13},
    {32809, "ID_DRAFT_Z", "Z", 14},
    {32810, "ID_DRAFT_INVERSE", "逆方向", 15},
    {32811, "ID_SETTING_BACKFACE_HIDDEN", "非表示", 16},
    {32812, "ID_SETTING_BACKFACE_MODEL", "モデル色", 17},
    {32813, "ID_SETTING_BACKFACE_RED", "赤色", 18},
    {32814, "ID_SETTING_MOUSE_CENTER_A", "手前に動かすと拡大", 41},
    {32815, "ID_SETTING_MOUSE_CENTER_B", "奥に動かすと拡大", 42},
    {32816, "ID_SETTING_MOUSE_WHEEL_A", "手前に回すと拡大", 43},
    {32817, "ID_SETTING_MOUSE_WHEEL_B", "奥に回すと拡大", 44},
};

TEST(RibbonTable, HoldsEveryCommandOnceWithItsLabelAndImage)
{
    // Counts how often each id appears, skipping separators. A duplicate then shows as a count of
    // two or more rather than being lost in a set.
    std::map<int32_t, int> seen;
    for (const RibbonElement& element : ribbon_elements())
        if (element.kind != ElementKind::separator)
            ++seen[element.id];
    // The loop below only looks at expected ids. This size check is what catches elements whose id
    // is missing from kExpected.
    EXPECT_EQ(seen.size(), std::size(kExpected));
    for (const ExpectedButton& expected : kExpected) {
        EXPECT_EQ(seen[expected.id], 1) << expected.name;
        // The ASSERT ends the test on a missing element, so the dereferences below never see null.
        const RibbonElement* element = find_ribbon_element(expected.id);
        ASSERT_NE(element, nullptr) << expected.name;
        EXPECT_STREQ(element->name, expected.name);
        EXPECT_STREQ(element->label, expected.label) << expected.name;
        EXPECT_EQ(element->image, expected.image) << expected.name;
    }
}

TEST(RibbonTable, TabsAndPanelsComeInOrderWithTheirKeyTips)
{
    // Each tab is recorded as "caption/key tip". A tab without a key tip therefore ends in a bare
    // slash, as the second one does.
    std::vector<std::string> tabs;
    for (const RibbonCategory& category : ribbon_categories())
        tabs.push_back(std::string(category.caption) + "/" + category.key_tip);
    EXPECT_EQ(tabs, (std::vector<std::string>{"ホーム/H", "外形表示/", "断面＆計測/M", "勾配/D", "設定/A"}));

    std::vector<std::string> panels;
    // A panel is added only when it differs from the previous element's panel. The list therefore
    // gives the order of runs, and a panel whose elements were split into two runs would appear
    // twice.
    for (const RibbonElement& element : ribbon_elements())
        if (panels.empty() || panels.back() != element.panel)
            panels.push_back(element.panel);
    EXPECT_EQ(panels, (std::vector<std::string>{"ファイル", "表示", "モデル表示", "バウンディングボックス", "外形寸法",
                                                "高さ方向の設定", "断面", "計測", "勾配", "裏面表示", "中央ドラッグ",
                                                "ホイール"}));
}

TEST(RibbonTable, SaveItemsFollowTheSplitButton)
{
    const auto elements = ribbon_elements();
    // Each split button must be directly followed by the three save commands in this order.
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].kind != ElementKind::split_button)
            continue;
        // The ASSERT makes sure that indexes i + 1 to i + 3 exist before they are read.
        ASSERT_LT(i + 3, elements.size());
        EXPECT_EQ(elements[i + 1].id, ID_FILE_SAVE_STL_ASCII);
        EXPECT_EQ(elements[i + 2].id, ID_FILE_SAVE_STL_BINARY);
        EXPECT_EQ(elements[i + 3].id, ID_FILE_SAVE_IGES);
    }
}

TEST(RibbonTable, ExtraButtonsCarryTheirTexts)
{
    // The exit and about buttons are checked through their own accessors rather than through the
    // element list.
    EXPECT_STREQ(application_exit_button().label, "Zemri V2 の終了(&X)");
    EXPECT_EQ(about_button().id, 57664);
    EXPECT_STREQ(about_button().tooltip, "バージョン情報");
    EXPECT_STREQ(about_button().description, "プログラム情報、バージョン、著作権を表示します。");
}

} // namespace
