// The ribbon as data: its tabs (categories), panels and elements with their command ids, labels,
// key tips, image indices and update rules. The ribbon widget draws this table and the frame
// dispatches each id to its handler; nothing else knows the ribbon's layout.
#pragma once

#include "app/command_state.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Command ids of the ribbon.
inline constexpr int32_t ID_APP_ABOUT = 57664;
inline constexpr int32_t ID_APP_EXIT = 57665;
inline constexpr int32_t ID_VIEW_FIT = 32773;
inline constexpr int32_t ID_VIEW_COORDINATE = 32774;
inline constexpr int32_t ID_VIEW_ORIGIN = 32775;
inline constexpr int32_t ID_VIEW_CLEAR = 32776;
inline constexpr int32_t ID_FILE_OPEN_STL = 32777;
inline constexpr int32_t ID_VIEW_WIREFRAME = 32778;
inline constexpr int32_t ID_VIEW_HLR = 32779;
inline constexpr int32_t ID_VIEW_SHADING = 32780;
inline constexpr int32_t ID_VIEW_SHADING_WIRE = 32781;
inline constexpr int32_t ID_VIEW_BOUNDING_ALL = 32782;
inline constexpr int32_t ID_VIEW_BOUNDING_SEL = 32783;
inline constexpr int32_t ID_VIEW_BOUNDING_EACH = 32784;
inline constexpr int32_t ID_VIEW_DIMENSION_ALL = 32785;
inline constexpr int32_t ID_VIEW_DIMENSION_SEL = 32786;
inline constexpr int32_t ID_VIEW_DIMENSION_EACH = 32787;
inline constexpr int32_t ID_VIEW_DIMENSION_FIX = 32788;
inline constexpr int32_t ID_SETTING_HEIGHT_DIRECTION_X = 32789;
inline constexpr int32_t ID_SETTING_HEIGHT_DIRECTION_Y = 32790;
inline constexpr int32_t ID_SETTING_HEIGHT_DIRECTION_Z = 32791;
inline constexpr int32_t ID_SECTION_XY = 32792;
inline constexpr int32_t ID_SECTION_YZ = 32793;
inline constexpr int32_t ID_SECTION_ZX = 32794;
inline constexpr int32_t ID_SECTION_INVERSE = 32795;
inline constexpr int32_t ID_SECTION_COMBO = 32796;
inline constexpr int32_t IDC_STATIC_SECTION_POS = 32797;
inline constexpr int32_t ID_MEASURE_POINT = 32798;
inline constexpr int32_t ID_MEASURE_DISTANCE_A = 32799;
inline constexpr int32_t ID_MEASURE_DISTANCE_B = 32800;
inline constexpr int32_t ID_MEASURE_DISTANCE_C = 32801;
inline constexpr int32_t ID_MEASURE_RADIUS = 32802;
inline constexpr int32_t ID_MEASURE_DIAMETER = 32803;
inline constexpr int32_t ID_MEASURE_ANGLE_A = 32804;
inline constexpr int32_t ID_MEASURE_ANGLE_B = 32805;
inline constexpr int32_t ID_MEASURE_ANGLE_C = 32806;
inline constexpr int32_t ID_DRAFT_X = 32807;
inline constexpr int32_t ID_DRAFT_Y = 32808;
inline constexpr int32_t ID_DRAFT_Z = 32809;
inline constexpr int32_t ID_DRAFT_INVERSE = 32810;
inline constexpr int32_t ID_SETTING_BACKFACE_HIDDEN = 32811;
inline constexpr int32_t ID_SETTING_BACKFACE_MODEL = 32812;
inline constexpr int32_t ID_SETTING_BACKFACE_RED = 32813;
inline constexpr int32_t ID_SETTING_MOUSE_CENTER_A = 32814;
inline constexpr int32_t ID_SETTING_MOUSE_CENTER_B = 32815;
inline constexpr int32_t ID_SETTING_MOUSE_WHEEL_A = 32816;
inline constexpr int32_t ID_SETTING_MOUSE_WHEEL_B = 32817;
inline constexpr int32_t ID_VIEW_DIMENSION_ENABLE = 32818;
inline constexpr int32_t ID_FILE_SAVE_STL = 32822;
inline constexpr int32_t ID_FILE_SAVE_STL_ASCII = 32823;
inline constexpr int32_t ID_FILE_SAVE_IGES = 32824;
inline constexpr int32_t ID_FILE_SAVE_STL_BINARY = 32826;

// Image index meaning "no image".
inline constexpr int32_t kNoImage = -1;
// Width of the section position box in pixels.
inline constexpr int32_t kSectionComboWidth = 108;

enum class ElementKind {
    large_button,  // a large button with its image above its label
    split_button,  // a large button whose arrow opens the menu items that follow it
    menu_item,     // an item of the split button before it
    separator,     // a vertical rule between groups of a panel
    label,         // a static text
    combo_box,     // the editable section position box
};

struct RibbonElement {
    const char* category;  // tab caption
    const char* panel;     // panel caption
    ElementKind kind;
    int32_t id;            // 0 for separators
    const char* name;      // the id's name, e.g. "ID_FILE_OPEN_STL"; "" for separators
    const char* label;
    int32_t image;         // index into the large images, kNoImage when none
    UpdateRule rule;
};

struct RibbonCategory {
    const char* caption;
    const char* key_tip;  // "" when the tab has none
};

// A button outside the tabs: the application menu's exit item and the About button at the right.
struct RibbonExtraButton {
    int32_t id;
    const char* name;
    const char* label;
    const char* key_tip;
    const char* tooltip;      // "" when the label serves as tooltip
    const char* description;  // "" when none
};

// Every element of the five tabs, in display order (tab by tab, panel by panel).
std::span<const RibbonElement> ribbon_elements();
// The five tabs in order.
std::span<const RibbonCategory> ribbon_categories();

// The application button and its menu.
inline constexpr const char* kApplicationMenuCaption = "ファイル";
inline constexpr const char* kApplicationKeyTip = "F";
const RibbonExtraButton& application_exit_button();
const RibbonExtraButton& about_button();

// The element with this id, or nullptr.
const RibbonElement* find_ribbon_element(int32_t id);

// The name of an id's command handler: On, then the id's words without "ID_", each capitalised,
// e.g. "ID_SECTION_XY" gives "OnSectionXy".
std::string command_handler_name(std::string_view id_name);
