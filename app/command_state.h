// The check and enable rules of the ribbon's buttons, as data over the few view settings they read.
// The frame copies those settings out of the view into CommandSettings after every command and
// every idle moment; each button's rule then gives its check mark and whether it is enabled.
#pragma once

#include <cstdint>

// The view settings the update rules read. Member defaults are the view's own start values.
struct CommandSettings {
    int32_t selected_model = -1;
    uint8_t show_coordinate = 1;
    uint8_t show_origin = 0;
    int32_t display_mode = 2;
    int32_t bounding_mode = 2;
    uint8_t dimension_enabled = 1;
    uint8_t dimension_all = 0;
    uint8_t dimension_selected = 1;
    uint8_t dimension_each = 0;
    uint8_t dimension_fixed = 0;
    int32_t height_direction = 2;
    int32_t section_plane = 0;
    int32_t section_inverse = 0;
    int32_t measure_mode = 0;
    // The picks made so far in the running measurement; no button shows it.
    int32_t measure_step = 0;
    int32_t draft_axis = 0;
    int32_t draft_inverse = 0;
    int32_t backface_mode = 0;
    int32_t middle_drag_inverse = 0;
    int32_t wheel_inverse = 0;
};

// Which setting a rule reads.
enum class SettingField {
    none,
    selected_model,
    show_coordinate,
    show_origin,
    display_mode,
    bounding_mode,
    dimension_enabled,
    dimension_all,
    dimension_selected,
    dimension_each,
    dimension_fixed,
    height_direction,
    section_plane,
    section_inverse,
    measure_mode,
    draft_axis,
    draft_inverse,
    backface_mode,
    middle_drag_inverse,
    wheel_inverse,
};

enum class RuleKind {
    always_enabled,  // no update handler: enabled, never checked
    check_equals,    // checked while field == value
    check_nonzero,   // checked while field != 0
    enable_unless,   // enabled while field != value, never checked
};

struct UpdateRule {
    RuleKind kind = RuleKind::always_enabled;
    SettingField field = SettingField::none;
    int32_t value = 0;
};

struct CommandUi {
    bool enabled = true;
    bool checked = false;
};

// The value of one setting.
int32_t setting_value(const CommandSettings& settings, SettingField field);

// The state a button shows under its rule.
CommandUi command_ui(const UpdateRule& rule, const CommandSettings& settings);
