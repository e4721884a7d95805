// The display, box, dimension and height commands as a table: from a start state, a run of
// commands gives the settings, the check marks of the ribbon and what each command rebuilds.
#include "app/display_command_rules.h"
#include "app/ribbon_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The ids of this group whose button is checked under the settings.
std::set<int32_t> checked_display_ids(const CommandSettings& settings)
{
    // Only this group's ids are kept, so marks from the section, draft and mouse settings never
    // enter these comparisons.
    const std::set<int32_t> group = {
        ID_VIEW_COORDINATE,       ID_VIEW_ORIGIN,          ID_VIEW_WIREFRAME,        ID_VIEW_HLR,
        ID_VIEW_SHADING,          ID_VIEW_SHADING_WIRE,    ID_VIEW_BOUNDING_ALL,     ID_VIEW_BOUNDING_SEL,
        ID_VIEW_BOUNDING_EACH,    ID_VIEW_DIMENSION_ENABLE, ID_VIEW_DIMENSION_ALL,   ID_VIEW_DIMENSION_SEL,
        ID_VIEW_DIMENSION_EACH,   ID_VIEW_DIMENSION_FIX,   ID_SETTING_HEIGHT_DIRECTION_X,
        ID_SETTING_HEIGHT_DIRECTION_Y, ID_SETTING_HEIGHT_DIRECTION_Z,
    };
    std::set<int32_t> ids;
    for (const RibbonElement& element : ribbon_elements())
        if (group.count(element.id) != 0 && command_ui(element.rule, settings).checked)
            ids.insert(element.id);
    return ids;
}

// The box and dimension state: bounding mode, the dimension switch, all, selected, each, fixed.
struct BoxState {
    // 0 means no box, 1 the box around all models, 2 the selected model's box and 3 each model's
    // box, as the cases below use them.
    int32_t bounding;
    // Flags of 0 or 1. They are compared with mark counts further on, so any other value would
    // never match.
    uint8_t enabled, all, selected, each, fixed;

    // The defaulted comparison checks all six fields, which EXPECT_EQ needs.
    bool operator==(const BoxState&) const = default;
};

// gtest prints a mismatching BoxState with this operator. The int casts keep the uint8_t flags
// from printing as characters.
std::ostream& operator<<(std::ostream& out, const BoxState& s)
{
    return out << "{bounding " << s.bounding << ", enabled " << int(s.enabled) << ", all " << int(s.all)
               << ", selected " << int(s.selected) << ", each " << int(s.each) << ", fixed " << int(s.fixed) << "}";
}

// Copies the six box and dimension fields, so one EXPECT_EQ compares them all.
BoxState box_state(const CommandSettings& s)
{
    return {s.bounding_mode, s.dimension_enabled, s.dimension_all, s.dimension_selected, s.dimension_each,
            s.dimension_fixed};
}

// kNothing asks for no rebuild. kDimensions sets only the third flag, the one the height-direction
// commands also set. In the later test, the coordinate command sets the first flag and the origin
// command the second.
constexpr DisplayRebuilds kNothing{};
constexpr DisplayRebuilds kDimensions{false, false, true};

struct Case {
    const char* name;
    std::function<void(CommandSettings&)> start;
    std::vector<int32_t> commands;
    BoxState after;
    // Holds one result per command, in the order the commands run.
    std::vector<DisplayRebuilds> rebuilds; // one per command
};

TEST(DisplayCommandRules, BoxAndDimensionCommandsFromTheirStartStates)
{
    // The defaults are mode 2 with dimensions on and only the selected flag set. "disabled" clears
    // the switch and that flag but keeps mode 2. "boxes_off" sets mode 0 and clears the selected
    // flag, leaving the switch on.
    auto defaults = [](CommandSettings&) {};
    auto disabled = [](CommandSettings& s) {
        s.dimension_enabled = 0;
        s.dimension_selected = 0;
    };
    auto boxes_off = [](CommandSettings& s) {
        s.bounding_mode = 0;
        s.dimension_selected = 0;
    };
    // Pressing the box mode that is already current turns boxes off without a rebuild. In "pressed
    // twice", the first press turns boxes on and rebuilds the dimensions, and the second press
    // turns them off with no rebuild.
    const Case cases[] = {
        {"the defaults", defaults, {}, {2, 1, 0, 1, 0, 0}, {}},
        {"all models' box", defaults, {ID_VIEW_BOUNDING_ALL}, {1, 1, 1, 0, 0, 0}, {kDimensions}},
        {"the selected box pressed twice", boxes_off, {ID_VIEW_BOUNDING_SEL, ID_VIEW_BOUNDING_SEL},
         {0, 1, 0, 0, 0, 0}, {kDimensions, kNothing}},
        {"the current box mode switches everything off", defaults, {ID_VIEW_BOUNDING_SEL}, {0, 1, 0, 0, 0, 0},
         {kNothing}},
        {"each model's box", defaults, {ID_VIEW_BOUNDING_EACH}, {3, 1, 0, 0, 1, 0}, {kDimensions}},
        {"dimensions disabled: the box commands change only the mode", disabled,
         {ID_VIEW_BOUNDING_ALL, ID_VIEW_BOUNDING_EACH}, {3, 0, 0, 0, 0, 0}, {kNothing, kNothing}},
        {"dimensions disabled: the dimension commands change nothing", disabled,
         {ID_VIEW_DIMENSION_ALL, ID_VIEW_DIMENSION_SEL, ID_VIEW_DIMENSION_EACH}, {2, 0, 0, 0, 0, 0},
         {kNothing, kNothing, kNothing}},
        {"dimensions off clears every flag", defaults, {ID_VIEW_DIMENSION_ENABLE}, {2, 0, 0, 0, 0, 0},
         {kDimensions}},
        {"dimensions on take the box mode's flag", disabled, {ID_VIEW_DIMENSION_ENABLE}, {2, 1, 0, 1, 0, 0},
         {kDimensions}},
        {"dimensions on without boxes set no flag", boxes_off, {ID_VIEW_DIMENSION_ENABLE, ID_VIEW_DIMENSION_ENABLE},
         {0, 1, 0, 0, 0, 0}, {kDimensions, kDimensions}},
        {"a set dimension flag is cleared without a rebuild", defaults, {ID_VIEW_DIMENSION_SEL}, {2, 1, 0, 0, 0, 0},
         {kNothing}},
        {"a dimension flag for another kind of box is set alone", defaults, {ID_VIEW_DIMENSION_EACH},
         {2, 1, 0, 0, 1, 0}, {kDimensions}},
        {"the fixed layout flips without a rebuild", defaults, {ID_VIEW_DIMENSION_FIX, ID_VIEW_DIMENSION_FIX,
                                                                 ID_VIEW_DIMENSION_FIX},
         {2, 1, 0, 1, 0, 1}, {kNothing, kNothing, kNothing}},
    };
    // Each case begins from fresh default settings, then applies its start change.
    for (const Case& c : cases) {
        CommandSettings s;
        c.start(s);
        std::vector<DisplayRebuilds> rebuilds;
        // Commands run in order on the same settings, and each returned rebuild set is recorded.
        for (int32_t id : c.commands)
            rebuilds.push_back(apply_display_command(id, s));
        EXPECT_EQ(box_state(s), c.after) << c.name;
        EXPECT_EQ(rebuilds, c.rebuilds) << c.name;
        // The check marks read the same fields.
        const std::set<int32_t> marks = checked_display_ids(s);
        // At most one box mark may be checked, and none while the mode is 0.
        EXPECT_EQ(marks.count(ID_VIEW_BOUNDING_ALL) + marks.count(ID_VIEW_BOUNDING_SEL) +
                      marks.count(ID_VIEW_BOUNDING_EACH),
                  c.after.bounding == 0 ? 0u : 1u)
            << c.name;
        EXPECT_EQ(marks.count(ID_VIEW_DIMENSION_ENABLE), c.after.enabled) << c.name;
        EXPECT_EQ(marks.count(ID_VIEW_DIMENSION_ALL), c.after.all) << c.name;
        EXPECT_EQ(marks.count(ID_VIEW_DIMENSION_SEL), c.after.selected) << c.name;
        EXPECT_EQ(marks.count(ID_VIEW_DIMENSION_EACH), c.after.each) << c.name;
        EXPECT_EQ(marks.count(ID_VIEW_DIMENSION_FIX), c.after.fixed) << c.name;
    }
}

TEST(DisplayCommandRules, AidsDisplayModesAndHeightDirections)
{
    struct Step {
        int32_t id;
        DisplayRebuilds rebuilds;
        std::set<int32_t> marks; // of the aids, display modes and height directions
    };
    // The steps share one settings object, so each expected mark set includes the effect of
    // earlier steps. The first coordinate press clears the default coordinate mark. Display mode
    // changes rebuild nothing, while a height direction rebuilds the dimensions even when Y is
    // pressed again.
    const Step steps[] = {
        {ID_VIEW_COORDINATE, {true, false, false}, {ID_VIEW_SHADING, ID_SETTING_HEIGHT_DIRECTION_Z}},
        {ID_VIEW_ORIGIN, {false, true, false}, {ID_VIEW_ORIGIN, ID_VIEW_SHADING, ID_SETTING_HEIGHT_DIRECTION_Z}},
        {ID_VIEW_COORDINATE, {true, false, false},
         {ID_VIEW_COORDINATE, ID_VIEW_ORIGIN, ID_VIEW_SHADING, ID_SETTING_HEIGHT_DIRECTION_Z}},
        {ID_VIEW_WIREFRAME, kNothing,
         {ID_VIEW_COORDINATE, ID_VIEW_ORIGIN, ID_VIEW_WIREFRAME, ID_SETTING_HEIGHT_DIRECTION_Z}},
        {ID_VIEW_HLR, kNothing, {ID_VIEW_COORDINATE, ID_VIEW_ORIGIN, ID_VIEW_HLR, ID_SETTING_HEIGHT_DIRECTION_Z}},
        {ID_VIEW_SHADING_WIRE, kNothing,
         {ID_VIEW_COORDINATE, ID_VIEW_ORIGIN, ID_VIEW_SHADING_WIRE, ID_SETTING_HEIGHT_DIRECTION_Z}},
        {ID_SETTING_HEIGHT_DIRECTION_X, kDimensions,
         {ID_VIEW_COORDINATE, ID_VIEW_ORIGIN, ID_VIEW_SHADING_WIRE, ID_SETTING_HEIGHT_DIRECTION_X}},
        {ID_SETTING_HEIGHT_DIRECTION_Y, kDimensions,
         {ID_VIEW_COORDINATE, ID_VIEW_ORIGIN, ID_VIEW_SHADING_WIRE, ID_SETTING_HEIGHT_DIRECTION_Y}},
        {ID_SETTING_HEIGHT_DIRECTION_Y, kDimensions,
         {ID_VIEW_COORDINATE, ID_VIEW_ORIGIN, ID_VIEW_SHADING_WIRE, ID_SETTING_HEIGHT_DIRECTION_Y}},
        {ID_VIEW_SHADING, kNothing,
         {ID_VIEW_COORDINATE, ID_VIEW_ORIGIN, ID_VIEW_SHADING, ID_SETTING_HEIGHT_DIRECTION_Y}},
    };
    // These default marks are not changed by any of the steps, so they are added to every expected
    // set.
    const std::set<int32_t> box_and_dimension_marks = {ID_VIEW_BOUNDING_SEL, ID_VIEW_DIMENSION_ENABLE,
                                                       ID_VIEW_DIMENSION_SEL};
    CommandSettings s;
    for (const Step& step : steps) {
        EXPECT_EQ(apply_display_command(step.id, s), step.rebuilds) << step.id;
        std::set<int32_t> expected = step.marks;
        expected.insert(box_and_dimension_marks.begin(), box_and_dimension_marks.end());
        EXPECT_EQ(checked_display_ids(s), expected) << step.id;
    }
}

TEST(DisplayCommandRules, OtherCommandsChangeNothingHere)
{
    CommandSettings s;
    // A non-default plane makes any reset of it by these commands visible.
    s.section_plane = 2;
    const CommandSettings before = s;
    // Id 0 is no command at all. Like the unrelated commands, it must return kNothing and leave
    // the fields unchanged.
    for (int32_t id : {ID_VIEW_FIT, ID_SECTION_XY, ID_FILE_OPEN_STL, 0})
        EXPECT_EQ(apply_display_command(id, s), kNothing) << id;
    EXPECT_EQ(box_state(s), box_state(before));
    EXPECT_EQ(s.section_plane, 2);
    EXPECT_EQ(s.display_mode, before.display_mode);
}

} // namespace
