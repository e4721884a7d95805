/*
 * Turns the settings snapshot into a button's state. setting_value reads the one field that a rule
 * names, and command_ui combines that value with the rule's kind and its value to give enabled and
 * checked.
 */
#include "app/command_state.h"

int32_t setting_value(const CommandSettings& s, SettingField field)
{
    switch (field) {
    case SettingField::none: return 0;
    case SettingField::selected_model: return s.selected_model;
    case SettingField::show_coordinate: return s.show_coordinate;
    case SettingField::show_origin: return s.show_origin;
    case SettingField::display_mode: return s.display_mode;
    case SettingField::bounding_mode: return s.bounding_mode;
    case SettingField::dimension_enabled: return s.dimension_enabled;
    case SettingField::dimension_all: return s.dimension_all;
    case SettingField::dimension_selected: return s.dimension_selected;
    case SettingField::dimension_each: return s.dimension_each;
    case SettingField::dimension_fixed: return s.dimension_fixed;
    case SettingField::height_direction: return s.height_direction;
    case SettingField::section_plane: return s.section_plane;
    case SettingField::section_inverse: return s.section_inverse;
    case SettingField::measure_mode: return s.measure_mode;
    case SettingField::draft_axis: return s.draft_axis;
    case SettingField::draft_inverse: return s.draft_inverse;
    case SettingField::backface_mode: return s.backface_mode;
    case SettingField::middle_drag_inverse: return s.middle_drag_inverse;
    case SettingField::wheel_inverse: return s.wheel_inverse;
    }
    // Reached only for a value outside the listed enumerators, which then reads as 0, the same as
    // none.
    return 0;
}

CommandUi command_ui(const UpdateRule& rule, const CommandSettings& settings)
{
    // The field is read before the kind is checked, so an always_enabled rule with field none just
    // reads 0.
    const int32_t value = setting_value(settings, rule.field);
    switch (rule.kind) {
    case RuleKind::always_enabled: return {true, false};
    // Example: a rule on display_mode with value 2 is checked at the start value 2 and unchecked
    // once wireframe sets the mode to 0.
    case RuleKind::check_equals: return {true, value == rule.value};
    case RuleKind::check_nonzero: return {true, value != 0};
    // Example: a rule on selected_model with value -1 gives enabled false at the start value -1
    // and enabled true once a model index is stored.
    case RuleKind::enable_unless: return {value != rule.value, false};
    }
    return {};
}
