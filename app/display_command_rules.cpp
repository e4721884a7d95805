/*
 * Works out, on a copy of the settings and without the view, what each display command changes and
 * what it leaves stale. apply_display_command dispatches on the command id. The box and dimension
 * helpers tie the three dimension flags to the box modes 1, 2 and 3, and any helper that sets one
 * flag clears the other two.
 */
#include "app/display_command_rules.h"

#include "app/ribbon_table.h"

namespace {

// Any non-zero value counts as set, so both 1 and 2 flip to 0, and 0 flips to 1.
uint8_t flipped(uint8_t flag) { return flag == 0 ? 1 : 0; }

// The dimension flags, in the order of the box modes they belong to (1 all, 2 selected, 3 each).
uint8_t* dimension_flag(CommandSettings& s, int32_t box_mode)
{
    switch (box_mode) {
    case 1: return &s.dimension_all;
    case 2: return &s.dimension_selected;
    case 3: return &s.dimension_each;
    // Box mode 0, meaning no boxes, and any other value have no flag; callers read null as nothing
    // to set.
    default: return nullptr;
    }
}

void clear_dimension_flags(CommandSettings& s)
{
    s.dimension_all = 0;
    s.dimension_selected = 0;
    s.dimension_each = 0;
}

// Sets the dimension flag of a box mode and clears the other two; mode 0 clears nothing.
void set_dimension_flag_alone(CommandSettings& s, int32_t box_mode)
{
    uint8_t* flag = dimension_flag(s, box_mode);
    if (flag == nullptr)
        return;
    clear_dimension_flags(s);
    *flag = 1;
}

DisplayRebuilds box_toggle(CommandSettings& s, int32_t mode)
{
    // Pressing the button of the mode already on switches the boxes off. Example: bounding_mode 2
    // with ID_VIEW_BOUNDING_SEL gives mode 0, clears all three flags and asks for no rebuild.
    if (s.bounding_mode == mode) {
        s.bounding_mode = 0;
        clear_dimension_flags(s);
        return {};
    }
    s.bounding_mode = mode;
    // With dimensions switched off the box mode still changes, but no flag is set and nothing is
    // rebuilt.
    if (s.dimension_enabled != 1)
        return {};
    set_dimension_flag_alone(s, mode);
    return {false, false, true};
}

DisplayRebuilds dimension_switch(CommandSettings& s)
{
    if (s.dimension_enabled == 1) {
        s.dimension_enabled = 0;
        clear_dimension_flags(s);
    } else {
        s.dimension_enabled = 1;
        // With bounding_mode 0 no flag gets set, yet the dimensions are still rebuilt.
        set_dimension_flag_alone(s, s.bounding_mode);
    }
    return {false, false, true};
}

DisplayRebuilds dimension_toggle(CommandSettings& s, int32_t box_mode)
{
    // This is only called with 1, 2 or 3, so flag is never null here.
    uint8_t* flag = dimension_flag(s, box_mode);
    if (*flag == 1) {
        *flag = 0;
        return {};
    }
    if (s.dimension_enabled != 1)
        return {};
    set_dimension_flag_alone(s, box_mode);
    return {false, false, true};
}

DisplayRebuilds height_direction(CommandSettings& s, int32_t direction)
{
    s.height_direction = direction;
    return {false, false, true};
}

} // namespace

DisplayRebuilds apply_display_command(int32_t id, CommandSettings& s)
{
    switch (id) {
    case ID_VIEW_COORDINATE:
        s.show_coordinate = flipped(s.show_coordinate);
        return {true, false, false};
    case ID_VIEW_ORIGIN:
        s.show_origin = flipped(s.show_origin);
        return {false, true, false};
    case ID_VIEW_WIREFRAME: s.display_mode = 0; return {};
    case ID_VIEW_HLR: s.display_mode = 1; return {};
    case ID_VIEW_SHADING: s.display_mode = 2; return {};
    case ID_VIEW_SHADING_WIRE: s.display_mode = 3; return {};
    case ID_VIEW_BOUNDING_ALL: return box_toggle(s, 1);
    case ID_VIEW_BOUNDING_SEL: return box_toggle(s, 2);
    case ID_VIEW_BOUNDING_EACH: return box_toggle(s, 3);
    case ID_VIEW_DIMENSION_ENABLE: return dimension_switch(s);
    case ID_VIEW_DIMENSION_ALL: return dimension_toggle(s, 1);
    case ID_VIEW_DIMENSION_SEL: return dimension_toggle(s, 2);
    case ID_VIEW_DIMENSION_EACH: return dimension_toggle(s, 3);
    case ID_VIEW_DIMENSION_FIX:
        // Unlike flipped, only exactly 1 counts as set here; any other value becomes 1.
        s.dimension_fixed = s.dimension_fixed == 1 ? 0 : 1;
        return {};
    case ID_SETTING_HEIGHT_DIRECTION_X: return height_direction(s, 0);
    case ID_SETTING_HEIGHT_DIRECTION_Y: return height_direction(s, 1);
    case ID_SETTING_HEIGHT_DIRECTION_Z: return height_direction(s, 2);
    default: return {};
    }
}
