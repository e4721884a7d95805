/*
 * Holds the ribbon's content as constexpr arrays: the categories with their key tips, and one
 * entry per button, menu item, label, combo box or separator, each naming its category, panel,
 * kind, command id with that id's spelling, caption, image index and update rule. Category names
 * are shared constants, and update rules come from small constexpr helpers. The accessors hand out
 * views of these static arrays, find_ribbon_element searches them by id, and command_handler_name
 * turns an id's spelling into a handler name.
 */
#include "app/ribbon_table.h"

#include <array>

namespace {

// A command id and its name, written once.
#define ID_AND_NAME(id) id, #id

using K = ElementKind;
using F = SettingField;

// Each category name is written once and used both in kCategories and in every element of that
// category, so the two cannot spell it differently.
constexpr const char* kHome = "ホーム";
constexpr const char* kOutline = "外形表示";
constexpr const char* kSectionMeasure = "断面＆計測";
constexpr const char* kDraft = "勾配";
constexpr const char* kSettings = "設定";

// Each helper fills the field and value it needs: always() uses F::none and 0, and check_nz passes
// 0 as a value its rule kind does not compare.
constexpr UpdateRule always() { return {RuleKind::always_enabled, F::none, 0}; }
constexpr UpdateRule check_eq(F field, int32_t value) { return {RuleKind::check_equals, field, value}; }
constexpr UpdateRule check_nz(F field) { return {RuleKind::check_nonzero, field, 0}; }
constexpr UpdateRule enable_unless(F field, int32_t value) { return {RuleKind::enable_unless, field, value}; }

// A separator has id 0, empty name and caption and no image; find_ribbon_element skips separators,
// so their shared id 0 never matches a lookup.
constexpr RibbonElement separator(const char* category, const char* panel)
{
    return {category, panel, K::separator, 0, "", "", kNoImage, always()};
}

// The second member is the category's key tip; the outline category leaves it empty.
constexpr std::array kCategories = {
    RibbonCategory{kHome, "H"},
    RibbonCategory{kOutline, ""},
    RibbonCategory{kSectionMeasure, "M"},
    RibbonCategory{kDraft, "D"},
    RibbonCategory{kSettings, "A"},
};

// Elements are grouped by category and then panel, and order within the array is the order
// ribbon_elements returns. Buttons meant to be exclusive share one field with distinct values,
// such as display_mode 0 to 3 or measure_mode 1 to 9, so any one value checks at most one button
// of the group; the dimension buttons use separate fields and can be checked together. The three
// menu items follow the split save button in the same panel, and save is enabled unless
// selected_model is -1.
constexpr std::array kElements = {
    // ホーム
    RibbonElement{kHome, "ファイル", K::large_button, ID_AND_NAME(ID_FILE_OPEN_STL), "開く", 1, always()},
    RibbonElement{kHome, "ファイル", K::split_button, ID_AND_NAME(ID_FILE_SAVE_STL), "保存", 40,
                  enable_unless(F::selected_model, -1)},
    RibbonElement{kHome, "ファイル", K::menu_item, ID_AND_NAME(ID_FILE_SAVE_STL_ASCII), "STL(ASCII)で保存",
                  kNoImage, always()},
    RibbonElement{kHome, "ファイル", K::menu_item, ID_AND_NAME(ID_FILE_SAVE_STL_BINARY),
                  "STL(BINARY)で保存", kNoImage, always()},
    RibbonElement{kHome, "ファイル", K::menu_item, ID_AND_NAME(ID_FILE_SAVE_IGES), "IGES(ルールド面)で保存",
                  kNoImage, always()},
    RibbonElement{kHome, "表示", K::large_button, ID_AND_NAME(ID_VIEW_CLEAR), "クリア", 0, always()},
    RibbonElement{kHome, "表示", K::large_button, ID_AND_NAME(ID_VIEW_FIT), "全体表示", 2, always()},
    RibbonElement{kHome, "表示", K::large_button, ID_AND_NAME(ID_VIEW_COORDINATE), "座標系", 3,
                  check_nz(F::show_coordinate)},
    RibbonElement{kHome, "表示", K::large_button, ID_AND_NAME(ID_VIEW_ORIGIN), "座標軸", 4, check_nz(F::show_origin)},
    RibbonElement{kHome, "モデル表示", K::large_button, ID_AND_NAME(ID_VIEW_WIREFRAME), "ワイヤフレーム", 5,
                  check_eq(F::display_mode, 0)},
    RibbonElement{kHome, "モデル表示", K::large_button, ID_AND_NAME(ID_VIEW_HLR), "隠線消去", 6,
                  check_eq(F::display_mode, 1)},
    RibbonElement{kHome, "モデル表示", K::large_button, ID_AND_NAME(ID_VIEW_SHADING), "シェーディング", 7,
                  check_eq(F::display_mode, 2)},
    RibbonElement{kHome, "モデル表示", K::large_button, ID_AND_NAME(ID_VIEW_SHADING_WIRE),
                  "シェーディング＋ワイヤ", 8, check_eq(F::display_mode, 3)},
    // 外形表示
    RibbonElement{kOutline, "バウンディングボックス", K::large_button, ID_AND_NAME(ID_VIEW_BOUNDING_ALL),
                  "全モデル", 9, check_eq(F::bounding_mode, 1)},
    RibbonElement{kOutline, "バウンディングボックス", K::large_button, ID_AND_NAME(ID_VIEW_BOUNDING_SEL),
                  "選択モデル", 10, check_eq(F::bounding_mode, 2)},
    RibbonElement{kOutline, "バウンディングボックス", K::large_button, ID_AND_NAME(ID_VIEW_BOUNDING_EACH),
                  "各モデル", 11, check_eq(F::bounding_mode, 3)},
    RibbonElement{kOutline, "外形寸法", K::large_button, ID_AND_NAME(ID_VIEW_DIMENSION_ENABLE),
                  "寸法線の表示", 36, check_eq(F::dimension_enabled, 1)},
    separator(kOutline, "外形寸法"),
    RibbonElement{kOutline, "外形寸法", K::large_button, ID_AND_NAME(ID_VIEW_DIMENSION_ALL), "全モデル", 32,
                  check_eq(F::dimension_all, 1)},
    RibbonElement{kOutline, "外形寸法", K::large_button, ID_AND_NAME(ID_VIEW_DIMENSION_SEL), "選択モデル", 33,
                  check_eq(F::dimension_selected, 1)},
    RibbonElement{kOutline, "外形寸法", K::large_button, ID_AND_NAME(ID_VIEW_DIMENSION_EACH), "各モデル",
                  34, check_eq(F::dimension_each, 1)},
    separator(kOutline, "外形寸法"),
    RibbonElement{kOutline, "外形寸法", K::large_button, ID_AND_NAME(ID_VIEW_DIMENSION_FIX),
                  "寸法位置の固定", 35, check_eq(F::dimension_fixed, 1)},
    RibbonElement{kOutline, "高さ方向の設定", K::large_button, ID_AND_NAME(ID_SETTING_HEIGHT_DIRECTION_X), "X", 37, check_eq(F::height_direction, 0)},
    RibbonElement{kOutline, "高さ方向の設定", K::large_button, ID_AND_NAME(ID_SETTING_HEIGHT_DIRECTION_Y), "Y", 38, check_eq(F::height_direction, 1)},
    RibbonElement{kOutline, "高さ方向の設定", K::large_button, ID_AND_NAME(ID_SETTING_HEIGHT_DIRECTION_Z), "Z", 39, check_eq(F::height_direction, 2)},
    // 断面＆計測
    RibbonElement{kSectionMeasure, "断面", K::large_button, ID_AND_NAME(ID_SECTION_XY), "XY断面", 19,
                  check_eq(F::section_plane, 1)},
    RibbonElement{kSectionMeasure, "断面", K::large_button, ID_AND_NAME(ID_SECTION_YZ), "YZ断面", 20,
                  check_eq(F::section_plane, 2)},
    RibbonElement{kSectionMeasure, "断面", K::large_button, ID_AND_NAME(ID_SECTION_ZX), "ZX断面", 21,
                  check_eq(F::section_plane, 3)},
    separator(kSectionMeasure, "断面"),
    RibbonElement{kSectionMeasure, "断面", K::large_button, ID_AND_NAME(ID_SECTION_INVERSE), "逆方向", 22,
                  check_eq(F::section_inverse, 1)},
    RibbonElement{kSectionMeasure, "断面", K::label, ID_AND_NAME(IDC_STATIC_SECTION_POS), "断面位置",
                  kNoImage, always()},
    RibbonElement{kSectionMeasure, "断面", K::combo_box, ID_AND_NAME(ID_SECTION_COMBO), "", kNoImage, always()},
    RibbonElement{kSectionMeasure, "計測", K::large_button, ID_AND_NAME(ID_MEASURE_POINT), "座標", 23,
                  check_eq(F::measure_mode, 1)},
    separator(kSectionMeasure, "計測"),
    RibbonElement{kSectionMeasure, "計測", K::large_button, ID_AND_NAME(ID_MEASURE_DISTANCE_A), "距離(2点間)",
                  24, check_eq(F::measure_mode, 2)},
    RibbonElement{kSectionMeasure, "計測", K::large_button, ID_AND_NAME(ID_MEASURE_DISTANCE_B),
                  "距離(2直線間)", 25, check_eq(F::measure_mode, 3)},
    RibbonElement{kSectionMeasure, "計測", K::large_button, ID_AND_NAME(ID_MEASURE_DISTANCE_C),
                  "距離(点と平面)", 26, check_eq(F::measure_mode, 4)},
    separator(kSectionMeasure, "計測"),
    RibbonElement{kSectionMeasure, "計測", K::large_button, ID_AND_NAME(ID_MEASURE_RADIUS), "半径", 27,
                  check_eq(F::measure_mode, 5)},
    RibbonElement{kSectionMeasure, "計測", K::large_button, ID_AND_NAME(ID_MEASURE_DIAMETER), "直径", 28,
                  check_eq(F::measure_mode, 6)},
    separator(kSectionMeasure, "計測"),
    RibbonElement{kSectionMeasure, "計測", K::large_button, ID_AND_NAME(ID_MEASURE_ANGLE_A), "角度(中心と2点)",
                  29, check_eq(F::measure_mode, 7)},
    RibbonElement{kSectionMeasure, "計測", K::large_button, ID_AND_NAME(ID_MEASURE_ANGLE_B), "角度(2直線)", 30,
                  check_eq(F::measure_mode, 8)},
    RibbonElement{kSectionMeasure, "計測", K::large_button, ID_AND_NAME(ID_MEASURE_ANGLE_C), "角度(2面)", 31,
                  check_eq(F::measure_mode, 9)},
    // 勾配
    RibbonElement{kDraft, "勾配", K::large_button, ID_AND_NAME(ID_DRAFT_X), "X", 12, check_eq(F::draft_axis, 1)},
    RibbonElement{kDraft, "勾配", K::large_button, ID_AND_NAME(ID_DRAFT_Y), "Y", 13, check_eq(F::draft_axis, 2)},
    RibbonElement{kDraft, "勾配", K::large_button, ID_AND_NAME(ID_DRAFT_Z), "Z", 14, check_eq(F::draft_axis, 3)},
    separator(kDraft, "勾配"),
    RibbonElement{kDraft, "勾配", K::large_button, ID_AND_NAME(ID_DRAFT_INVERSE), "逆方向", 15,
                  check_nz(F::draft_inverse)},
    // 設定
    RibbonElement{kSettings, "裏面表示", K::large_button, ID_AND_NAME(ID_SETTING_BACKFACE_HIDDEN),
                  "非表示", 16, check_eq(F::backface_mode, 0)},
    RibbonElement{kSettings, "裏面表示", K::large_button, ID_AND_NAME(ID_SETTING_BACKFACE_MODEL),
                  "モデル色", 17, check_eq(F::backface_mode, 1)},
    RibbonElement{kSettings, "裏面表示", K::large_button, ID_AND_NAME(ID_SETTING_BACKFACE_RED), "赤色",
                  18, check_eq(F::backface_mode, 2)},
    RibbonElement{kSettings, "中央ドラッグ", K::large_button, ID_AND_NAME(ID_SETTING_MOUSE_CENTER_A),
                  "手前に動かすと拡大", 41, check_eq(F::middle_drag_inverse, 0)},
    RibbonElement{kSettings, "中央ドラッグ", K::large_button, ID_AND_NAME(ID_SETTING_MOUSE_CENTER_B),
                  "奥に動かすと拡大", 42, check_eq(F::middle_drag_inverse, 1)},
    RibbonElement{kSettings, "ホイール", K::large_button, ID_AND_NAME(ID_SETTING_MOUSE_WHEEL_A),
                  "手前に回すと拡大", 43, check_eq(F::wheel_inverse, 0)},
    RibbonElement{kSettings, "ホイール", K::large_button, ID_AND_NAME(ID_SETTING_MOUSE_WHEEL_B),
                  "奥に回すと拡大", 44, check_eq(F::wheel_inverse, 1)},
};

// The exit button sets only its caption after the id and name; the About button leaves that
// caption empty and fills the three later strings instead.
constexpr RibbonExtraButton kExitButton{ID_AND_NAME(ID_APP_EXIT), "Zemri V2 の終了(&X)", "", "", ""};
constexpr RibbonExtraButton kAboutButton{ID_AND_NAME(ID_APP_ABOUT), "", "A", "バージョン情報",
                                         "プログラム情報、バージョン、著作権を表示します。"};

#undef ID_AND_NAME

} // namespace

// The span and the references below point at arrays with static storage, so they stay valid for
// the whole run.
std::span<const RibbonElement> ribbon_elements() { return kElements; }

std::span<const RibbonCategory> ribbon_categories() { return kCategories; }

const RibbonExtraButton& application_exit_button() { return kExitButton; }

const RibbonExtraButton& about_button() { return kAboutButton; }

// A linear search that returns the first non-separator element with the id, labels and the combo
// box included; an unknown id gives nullptr. The exit and About buttons are not in kElements, so
// their ids are never found here.
const RibbonElement* find_ribbon_element(int32_t id)
{
    for (const RibbonElement& element : kElements)
        if (element.kind != ElementKind::separator && element.id == id)
            return &element;
    return nullptr;
}

// A leading "ID_" is dropped, then each underscore-separated word gets its first letter
// upper-cased and the rest lower-cased, after "On": "ID_FILE_OPEN_STL" becomes "OnFileOpenStl".
// "IDC_STATIC_SECTION_POS" keeps its prefix, since its first three characters are "IDC", and
// becomes "OnIdcStaticSectionPos".
std::string command_handler_name(std::string_view id_name)
{
    constexpr std::string_view kPrefix = "ID_";
    if (id_name.substr(0, kPrefix.size()) == kPrefix)
        id_name.remove_prefix(kPrefix.size());
    std::string name = "On";
    bool word_start = true;
    // Repeated underscores add nothing; digits and other characters pass through unchanged and,
    // like letters, end the word start. An empty name gives just "On".
    for (char c : id_name) {
        if (c == '_') {
            word_start = true;
            continue;
        }
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        if (word_start && lower)
            c = char(c - 'a' + 'A');
        else if (!word_start && upper)
            c = char(c - 'A' + 'a');
        name.push_back(c);
        word_start = false;
    }
    return name;
}
