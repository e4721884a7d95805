/*
 * Maps each command id to a value through small id-value tables and applies that command's rule to
 * the settings it is given. apply_mode_command tries the tables in turn, and the first table that
 * holds the id decides. measure and draft keep a measurement mode and a draft axis from running at
 * the same time.
 */
#include "app/mode_command_rules.h"

#include "app/ribbon_table.h"

namespace {

struct ValueCommand {
    int32_t id;
    int32_t value;
};

constexpr ValueCommand kMeasureCommands[] = {
    {ID_MEASURE_POINT, 1},  {ID_MEASURE_DISTANCE_A, 2}, {ID_MEASURE_DISTANCE_B, 3},
    {ID_MEASURE_DISTANCE_C, 4}, {ID_MEASURE_RADIUS, 5},  {ID_MEASURE_DIAMETER, 6},
    {ID_MEASURE_ANGLE_A, 7}, {ID_MEASURE_ANGLE_B, 8},    {ID_MEASURE_ANGLE_C, 9},
};
constexpr ValueCommand kDraftCommands[] = {{ID_DRAFT_X, 1}, {ID_DRAFT_Y, 2}, {ID_DRAFT_Z, 3}};
constexpr ValueCommand kBackfaceCommands[] = {
    {ID_SETTING_BACKFACE_HIDDEN, 0}, {ID_SETTING_BACKFACE_MODEL, 1}, {ID_SETTING_BACKFACE_RED, 2}};
constexpr ValueCommand kMiddleDragCommands[] = {{ID_SETTING_MOUSE_CENTER_A, 0}, {ID_SETTING_MOUSE_CENTER_B, 1}};
constexpr ValueCommand kWheelCommands[] = {{ID_SETTING_MOUSE_WHEEL_A, 0}, {ID_SETTING_MOUSE_WHEEL_B, 1}};

// Returns -1 for an id not in the table; every table value is 0 or more, so a found 0 still counts
// as found.
template <size_t N>
int32_t value_of(const ValueCommand (&table)[N], int32_t id)
{
    for (const ValueCommand& c : table)
        if (c.id == id)
            return c.value;
    return -1;
}

// The step goes back to 0 both when a mode ends and when one starts, so no pick carries over.
// Distance B while mode 3 runs sets mode 0.
ModeEffects measure(CommandSettings& s, int32_t mode)
{
    s.measure_step = 0;
    if (s.measure_mode == mode) {
        s.measure_mode = 0;
        return {ModeRebuild::resize, OutputTab::model_information, StoredMouseSetting::none};
    }
    s.measure_mode = mode;
    s.draft_axis = 0;
    return {ModeRebuild::resize, OutputTab::measurement_results, StoredMouseSetting::none};
}

ModeEffects draft(CommandSettings& s, int32_t axis)
{
    // The same axis twice turns the colouring off: axis 1 while draft_axis is 1 gives 0.
    s.draft_axis = s.draft_axis == axis ? 0 : axis;
    if (s.measure_mode == 0)
        return {ModeRebuild::draft_and_resize, OutputTab::unchanged, StoredMouseSetting::none};
    s.measure_mode = 0;
    s.measure_step = 0;
    return {ModeRebuild::draft_and_resize, OutputTab::model_information, StoredMouseSetting::none};
}

} // namespace

ModeEffects apply_mode_command(int32_t id, CommandSettings& s)
{
    if (const int32_t mode = value_of(kMeasureCommands, id); mode >= 0)
        return measure(s, mode);
    if (const int32_t axis = value_of(kDraftCommands, id); axis >= 0)
        return draft(s, axis);
    if (id == ID_DRAFT_INVERSE) {
        // Toggles between 0 and 1; any nonzero value becomes 0.
        s.draft_inverse = s.draft_inverse == 0 ? 1 : 0;
        return {ModeRebuild::draft, OutputTab::unchanged, StoredMouseSetting::none};
    }
    if (const int32_t face = value_of(kBackfaceCommands, id); face >= 0) {
        s.backface_mode = face;
        return {ModeRebuild::rerecord, OutputTab::unchanged, StoredMouseSetting::none};
    }
    if (const int32_t middle = value_of(kMiddleDragCommands, id); middle >= 0) {
        s.middle_drag_inverse = middle;
        return {ModeRebuild::none, OutputTab::unchanged, StoredMouseSetting::middle_drag};
    }
    if (const int32_t wheel = value_of(kWheelCommands, id); wheel >= 0) {
        s.wheel_inverse = wheel;
        return {ModeRebuild::none, OutputTab::unchanged, StoredMouseSetting::wheel};
    }
    // An id in no table leaves the settings as they were and returns the default effects: no
    // rebuild, tab unchanged and nothing stored.
    return {};
}
