/*
 * Checks the ribbon's check and enable rules against CommandSettings. For each change to the
 * default settings, the set of checked ids must equal the default marks with named ids added and
 * removed. Only the save button ever turns disabled, and only while no model is selected. The
 * commands listed in the last test never show a check.
 */
#include "app/ribbon_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// The ids whose button is checked under the settings.
std::set<int32_t> checked_ids(const CommandSettings& settings)
{
    // Evaluates every ribbon element's rule. Collecting the ids in a set makes the comparison
    // ignore ribbon order and any repeated id.
    std::set<int32_t> ids;
    for (const RibbonElement& element : ribbon_elements())
        if (command_ui(element.rule, settings).checked)
            ids.insert(element.id);
    return ids;
}

struct RuleCase {
    const char* what;
    std::function<void(CommandSettings&)> change;
    std::set<int32_t> checked;
};

TEST(CommandRules, CheckMarksFollowTheSettings)
{
    const std::set<int32_t> defaults = {ID_VIEW_COORDINATE,       ID_VIEW_SHADING,           ID_VIEW_BOUNDING_SEL,
                                        ID_VIEW_DIMENSION_ENABLE, ID_VIEW_DIMENSION_SEL,     ID_SETTING_HEIGHT_DIRECTION_Z,
                                        ID_SETTING_BACKFACE_HIDDEN, ID_SETTING_MOUSE_CENTER_A, ID_SETTING_MOUSE_WHEEL_A};
    // Copies the default marks, erases the removals and then inserts the additions, so an id named
    // in both lists ends up checked.
    auto with = [&](std::initializer_list<int32_t> add, std::initializer_list<int32_t> remove) {
        std::set<int32_t> ids = defaults;
        for (int32_t id : remove)
            ids.erase(id);
        ids.insert(add.begin(), add.end());
        return ids;
    };
    // Every case starts from default-constructed settings, so each lambda states only how its case
    // differs from the defaults.
    const RuleCase cases[] = {
        {"defaults", [](CommandSettings&) {}, defaults},
        {"wireframe and no letters",
         [](CommandSettings& s) {
             s.display_mode = 0;
             s.show_coordinate = 0;
             s.show_origin = 1;
         },
         with({ID_VIEW_WIREFRAME, ID_VIEW_ORIGIN}, {ID_VIEW_SHADING, ID_VIEW_COORDINATE})},
        {"all boxes with all dimensions fixed",
         [](CommandSettings& s) {
             s.bounding_mode = 1;
             s.dimension_all = 1;
             s.dimension_selected = 0;
             s.dimension_fixed = 1;
         },
         with({ID_VIEW_BOUNDING_ALL, ID_VIEW_DIMENSION_ALL, ID_VIEW_DIMENSION_FIX},
              {ID_VIEW_BOUNDING_SEL, ID_VIEW_DIMENSION_SEL})},
        {"section YZ inverted, radius measure",
         [](CommandSettings& s) {
             s.section_plane = 2;
             s.section_inverse = 1;
             s.measure_mode = 5;
         },
         with({ID_SECTION_YZ, ID_SECTION_INVERSE, ID_MEASURE_RADIUS}, {})},
        {"draft Z inverted, red back faces, both mouse directions inverted",
         [](CommandSettings& s) {
             s.draft_axis = 3;
             // A non-zero value other than 1 is expected to check the inverse button just as 1
             // would.
             s.draft_inverse = 7;
             s.backface_mode = 2;
             s.middle_drag_inverse = 1;
             s.wheel_inverse = 1;
         },
         with({ID_DRAFT_Z, ID_DRAFT_INVERSE, ID_SETTING_BACKFACE_RED, ID_SETTING_MOUSE_CENTER_B,
               ID_SETTING_MOUSE_WHEEL_B},
              {ID_SETTING_BACKFACE_HIDDEN, ID_SETTING_MOUSE_CENTER_A, ID_SETTING_MOUSE_WHEEL_A})},
        {"height X, dimensions off",
         [](CommandSettings& s) {
             // Height direction 0 is expected to check the X button in place of the default Z.
             s.height_direction = 0;
             s.dimension_enabled = 0;
         },
         with({ID_SETTING_HEIGHT_DIRECTION_X}, {ID_SETTING_HEIGHT_DIRECTION_Z, ID_VIEW_DIMENSION_ENABLE})},
    };
    for (const RuleCase& c : cases) {
        CommandSettings settings;
        c.change(settings);
        EXPECT_EQ(checked_ids(settings), c.checked) << c.what;
    }
}

TEST(CommandRules, OnlyTheSaveButtonIsEverDisabledAndOnlyWithoutSelection)
{
    // The default settings are expected to have no model selected, which is why save is disabled
    // under them.
    CommandSettings none;
    CommandSettings selected;
    // Index 0 is a real selection (the first model), not the no-selection value.
    selected.selected_model = 0;
    for (const RibbonElement& element : ribbon_elements()) {
        const bool is_save = element.id == ID_FILE_SAVE_STL;
        EXPECT_EQ(command_ui(element.rule, none).enabled, !is_save) << element.name;
        EXPECT_TRUE(command_ui(element.rule, selected).enabled) << element.name;
    }
}

TEST(CommandRules, CommandsWithoutUpdateHandlerNeverShowACheck)
{
    CommandSettings settings;
    // A model is selected, so these commands are enabled. The only thing tested is that they never
    // show a check.
    settings.selected_model = 3;
    for (int32_t id : {ID_FILE_OPEN_STL, ID_FILE_SAVE_STL, ID_FILE_SAVE_STL_ASCII, ID_FILE_SAVE_STL_BINARY,
                       ID_FILE_SAVE_IGES, ID_VIEW_CLEAR, ID_VIEW_FIT, ID_SECTION_COMBO})
        EXPECT_FALSE(command_ui(find_ribbon_element(id)->rule, settings).checked) << id;
}

} // namespace
