// The measure, draft, back-face and mouse-direction commands as a table: from a start state, a
// command gives the settings, the tab brought to the front, what the view rebuilds and which
// mouse direction is stored; the check marks follow the settings; and no run of commands ever
// leaves a measurement and the draft colouring on together.
#include "app/mode_command_rules.h"
#include "app/ribbon_table.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using R = ModeRebuild;
using T = OutputTab;
using M = StoredMouseSetting;

// measure mode, step, draft axis, draft direction, back face, middle drag, wheel.
struct ModeState {
    // A case row gives the fields in this order. For example, {5, 0, 0, 0, 1, 0, 0} is measure
    // mode 5 with back face 1 and everything else at zero.
    int32_t measure, step, draft, inverse, backface, middle, wheel;

    // The defaulted equality compares all seven fields, so a check on a whole state catches a
    // change to any single setting.
    bool operator==(const ModeState&) const = default;
};

// Lets gtest print both states of a failed comparison field by field instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ModeState& s)
{
    return out << "{measure " << s.measure << " step " << s.step << ", draft " << s.draft << " inverse " << s.inverse
               << ", back face " << s.backface << ", middle " << s.middle << ", wheel " << s.wheel << "}";
}

// Starts from a default CommandSettings, so any member not listed here keeps the value that
// `CommandSettings c;` gives it.
CommandSettings settings_of(const ModeState& s)
{
    CommandSettings c;
    c.measure_mode = s.measure;
    c.measure_step = s.step;
    c.draft_axis = s.draft;
    c.draft_inverse = s.inverse;
    c.backface_mode = s.backface;
    c.middle_drag_inverse = s.middle;
    c.wheel_inverse = s.wheel;
    return c;
}

// The inverse of settings_of for the same seven fields, so the comparison after a command covers
// exactly what the cases set.
ModeState state_of(const CommandSettings& c)
{
    return {c.measure_mode, c.measure_step, c.draft_axis, c.draft_inverse, c.backface_mode, c.middle_drag_inverse,
            c.wheel_inverse};
}

// The twenty commands of the mode group. The random test draws from this list, and
// checked_mode_ids uses it to filter the ribbon.
const std::vector<int32_t> kModeCommands = {
    ID_MEASURE_POINT,           ID_MEASURE_DISTANCE_A,     ID_MEASURE_DISTANCE_B,    ID_MEASURE_DISTANCE_C,
    ID_MEASURE_RADIUS,          ID_MEASURE_DIAMETER,       ID_MEASURE_ANGLE_A,       ID_MEASURE_ANGLE_B,
    ID_MEASURE_ANGLE_C,         ID_DRAFT_X,                ID_DRAFT_Y,               ID_DRAFT_Z,
    ID_DRAFT_INVERSE,           ID_SETTING_BACKFACE_HIDDEN, ID_SETTING_BACKFACE_MODEL, ID_SETTING_BACKFACE_RED,
    ID_SETTING_MOUSE_CENTER_A,  ID_SETTING_MOUSE_CENTER_B, ID_SETTING_MOUSE_WHEEL_A, ID_SETTING_MOUSE_WHEEL_B,
};

// Each case applies one command to a fresh copy of its start settings, then compares the returned
// effects (view rebuild, output tab, stored mouse setting) and all seven fields afterwards. For
// example, the first case starts at draft_z {0, 0, 3, 0, 1, 0, 0}. The radius command turns that
// into {5, 0, 0, 0, 1, 0, 0}: measure mode 5, draft axis cleared, back face kept.
TEST(ModeCommandRules, EachCommandFromItsStartState)
{
    const ModeState idle{0, 0, 0, 0, 0, 0, 0};
    const ModeState draft_z{0, 0, 3, 0, 1, 0, 0};
    // A distance measurement with its first point picked (step 1), as a click would have left it.
    const ModeState distance_running{2, 1, 0, 0, 0, 0, 0};
    // Non-zero draft direction, back face and middle drag settings, so the cases can show which
    // commands leave those alone.
    const ModeState plane_running{4, 1, 0, 1, 2, 1, 0};
    struct Case {
        const char* name;
        ModeState start;
        int32_t command;
        ModeState after;
        ModeEffects effects;
    } const cases[] = {
        {"a radius while draft Z is shown", draft_z, ID_MEASURE_RADIUS, {5, 0, 0, 0, 1, 0, 0},
         {R::resize, T::measurement_results, M::none}},
        {"another mode drops the picks", distance_running, ID_MEASURE_ANGLE_C, {9, 0, 0, 0, 0, 0, 0},
         {R::resize, T::measurement_results, M::none}},
        {"the running mode's button ends it", distance_running, ID_MEASURE_DISTANCE_A, idle,
         {R::resize, T::model_information, M::none}},
        {"draft Y during a measurement", distance_running, ID_DRAFT_Y, {0, 0, 2, 0, 0, 0, 0},
         {R::draft_and_resize, T::model_information, M::none}},
        {"draft Y with no measurement", idle, ID_DRAFT_Y, {0, 0, 2, 0, 0, 0, 0},
         {R::draft_and_resize, T::unchanged, M::none}},
        {"the shown axis switches the colouring off", draft_z, ID_DRAFT_Z, {0, 0, 0, 0, 1, 0, 0},
         {R::draft_and_resize, T::unchanged, M::none}},
        {"another axis replaces it", draft_z, ID_DRAFT_X, {0, 0, 1, 0, 1, 0, 0},
         {R::draft_and_resize, T::unchanged, M::none}},
        {"the direction leaves a measurement running", plane_running, ID_DRAFT_INVERSE, {4, 1, 0, 0, 2, 1, 0},
         {R::draft, T::unchanged, M::none}},
        {"the direction flips", draft_z, ID_DRAFT_INVERSE, {0, 0, 3, 1, 1, 0, 0}, {R::draft, T::unchanged, M::none}},
        {"back faces red", plane_running, ID_SETTING_BACKFACE_RED, plane_running, {R::rerecord, T::unchanged, M::none}},
        {"back faces hidden", draft_z, ID_SETTING_BACKFACE_HIDDEN, {0, 0, 3, 0, 0, 0, 0},
         {R::rerecord, T::unchanged, M::none}},
        {"back faces in the model colour", idle, ID_SETTING_BACKFACE_MODEL, {0, 0, 0, 0, 1, 0, 0},
         {R::rerecord, T::unchanged, M::none}},
        {"middle drag away zooms in", idle, ID_SETTING_MOUSE_CENTER_B, {0, 0, 0, 0, 0, 1, 0},
         {R::none, T::unchanged, M::middle_drag}},
        {"middle drag towards zooms in", plane_running, ID_SETTING_MOUSE_CENTER_A, {4, 1, 0, 1, 2, 0, 0},
         {R::none, T::unchanged, M::middle_drag}},
        {"wheel away zooms in", idle, ID_SETTING_MOUSE_WHEEL_B, {0, 0, 0, 0, 0, 0, 1}, {R::none, T::unchanged, M::wheel}},
        {"wheel towards zooms in", {0, 0, 0, 0, 0, 0, 1}, ID_SETTING_MOUSE_WHEEL_A, idle,
         {R::none, T::unchanged, M::wheel}},
        {"another command changes nothing", plane_running, ID_VIEW_FIT, plane_running, {}},
    };
    // Each case builds its own settings, so one case's result never feeds the next.
    for (const Case& c : cases) {
        CommandSettings s = settings_of(c.start);
        EXPECT_EQ(apply_mode_command(c.command, s), c.effects) << c.name;
        EXPECT_EQ(state_of(s), c.after) << c.name;
    }
}

TEST(ModeCommandRules, EachMeasureButtonStartsItsModeAndEndsIt)
{
    const int32_t measure_ids[] = {ID_MEASURE_POINT,  ID_MEASURE_DISTANCE_A, ID_MEASURE_DISTANCE_B,
                                   ID_MEASURE_DISTANCE_C, ID_MEASURE_RADIUS, ID_MEASURE_DIAMETER,
                                   ID_MEASURE_ANGLE_A, ID_MEASURE_ANGLE_B,   ID_MEASURE_ANGLE_C};
    // measure_ids is indexed by mode - 1, so the fifth button, ID_MEASURE_RADIUS, must set mode 5,
    // matching the case table. Applying the same id a second time must return the mode to 0.
    for (int32_t mode = 1; mode <= 9; ++mode) {
        CommandSettings s;
        apply_mode_command(measure_ids[mode - 1], s);
        EXPECT_EQ(s.measure_mode, mode);
        apply_mode_command(measure_ids[mode - 1], s);
        EXPECT_EQ(s.measure_mode, 0);
    }
}

// The ids of the mode commands whose button shows a check mark under the settings.
std::set<int32_t> checked_mode_ids(const CommandSettings& settings)
{
    // Ribbon elements outside the mode group are skipped, so other buttons' check marks never
    // enter the returned set.
    const std::set<int32_t> group(kModeCommands.begin(), kModeCommands.end());
    std::set<int32_t> ids;
    for (const RibbonElement& element : ribbon_elements()) {
        if (group.count(element.id) == 0)
            continue;
        // Each element's rule is evaluated against the given settings. Every mode command must
        // stay enabled whatever the settings are.
        const CommandUi ui = command_ui(element.rule, settings);
        EXPECT_TRUE(ui.enabled) << element.id;
        if (ui.checked)
            ids.insert(element.id);
    }
    return ids;
}

TEST(ModeCommandRules, CheckMarksFollowTheSettings)
{
    CommandSettings s;
    // With default (zero) settings, the checked buttons are back faces hidden and the A mouse
    // directions; no measure or draft button is checked.
    EXPECT_EQ(checked_mode_ids(s),
              (std::set<int32_t>{ID_SETTING_BACKFACE_HIDDEN, ID_SETTING_MOUSE_CENTER_A, ID_SETTING_MOUSE_WHEEL_A}));
    // Each of the five commands changes a different setting. Because the draft direction does not
    // end a measurement, all five check marks show together afterwards.
    for (const int32_t id : {ID_MEASURE_RADIUS, ID_DRAFT_INVERSE, ID_SETTING_BACKFACE_RED, ID_SETTING_MOUSE_CENTER_B,
                             ID_SETTING_MOUSE_WHEEL_B})
        apply_mode_command(id, s);
    EXPECT_EQ(checked_mode_ids(s), (std::set<int32_t>{ID_MEASURE_RADIUS, ID_DRAFT_INVERSE, ID_SETTING_BACKFACE_RED,
                                                      ID_SETTING_MOUSE_CENTER_B, ID_SETTING_MOUSE_WHEEL_B}));
    // A draft axis ends the radius measurement, so that check moves to draft Z while the other
    // four stay.
    apply_mode_command(ID_DRAFT_Z, s);
    EXPECT_EQ(checked_mode_ids(s), (std::set<int32_t>{ID_DRAFT_Z, ID_DRAFT_INVERSE, ID_SETTING_BACKFACE_RED,
                                                      ID_SETTING_MOUSE_CENTER_B, ID_SETTING_MOUSE_WHEEL_B}));
}

TEST(ModeCommandRules, NoRunOfCommandsLeavesAMeasurementAndTheDraftColouringOnTogether)
{
    // The fixed seed repeats the same 200 runs of 30 commands every time, so a failing sequence
    // can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> pick(0, kModeCommands.size() - 1);
    for (int run = 0; run < 200; ++run) {
        CommandSettings s;
        for (int step = 0; step < 30; ++step) {
            const int32_t id = kModeCommands[pick(random)];
            // A measurement in progress, as clicks would have left it.
            if (s.measure_mode != 0 && step % 3 == 0)
                s.measure_step = 1;
            apply_mode_command(id, s);
            // The first run that ends with both on stops the test, and the message names the
            // command and the run.
            ASSERT_FALSE(s.measure_mode != 0 && s.draft_axis != 0) << "after " << id << " in run " << run;
        }
    }
}

} // namespace
