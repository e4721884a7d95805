/*
 * Maps virtual keys to view actions through a fixed table and turns a turn action into a matrix.
 * key_action returns a copy of the action of the first row whose main or keypad key matches;
 * key_turn builds the rotation about that action's axis by its angle and passes it to
 * turn_about_pivot with the view radius.
 */
#include "view/key_table.h"

#include "view/navigation_maths.h"

#include <algorithm>

namespace {

constexpr double kQuarterPi = 0.7853981633974483;
// 7π/4 is a turn of π/4 the other way round.
constexpr double kSevenQuarterPi = 5.497787143782138;

struct KeyRow {
    int32_t main_key;
    int32_t keypad_key;
    KeyAction action;
};

KeyAction turn(int32_t axis, double angle)
{
    KeyAction a;
    a.kind = KeyActionKind::turn;
    a.axis = axis;
    a.angle = angle;
    return a;
}

KeyAction zoom(float factor)
{
    KeyAction a;
    a.kind = KeyActionKind::zoom;
    a.zoom_factor = factor;
    return a;
}

KeyAction plain(KeyActionKind kind, int32_t fit)
{
    KeyAction a;
    a.kind = kind;
    a.fit = fit;
    return a;
}

// -1 marks a row with no keypad key; Home and F both fit. Digits 4 and 6 turn about axis 1, 8 and
// 2 about axis 0, and 5 about axis 2.
const KeyRow kKeys[] = {
    {vk::escape, -1, plain(KeyActionKind::escape, 0)},
    {vk::home, vk::letter_f, plain(KeyActionKind::fit, 1)},
    {vk::up, -1, zoom(1.3f)},
    {vk::down, -1, zoom(0.7f)},
    {vk::digit_0, vk::keypad_0, plain(KeyActionKind::front_view, 0)},
    {vk::digit_0 + 4, vk::keypad_0 + 4, turn(1, kSevenQuarterPi)},
    {vk::digit_0 + 6, vk::keypad_0 + 6, turn(1, kQuarterPi)},
    {vk::digit_0 + 8, vk::keypad_0 + 8, turn(0, kSevenQuarterPi)},
    {vk::digit_0 + 2, vk::keypad_0 + 2, turn(0, kQuarterPi)},
    {vk::digit_0 + 5, vk::keypad_0 + 5, turn(2, kQuarterPi)},
};

} // namespace

KeyAction key_action(int32_t virtual_key)
{
    for (const KeyRow& row : kKeys) {
        if (row.main_key == virtual_key || row.keypad_key == virtual_key) {
            return row.action;
        }
    }
    // A key not in the table gets a default-constructed action.
    return KeyAction{};
}

// Axis 0 is X, 1 is Y, and any other value is Z.
glm::mat4 key_turn(const KeyAction& action, float view_radius)
{
    switch (action.axis) {
    case 0:
        return turn_about_pivot(rotation_x(action.angle), view_radius);
    case 1:
        return turn_about_pivot(rotation_y(action.angle), view_radius);
    default:
        return turn_about_pivot(rotation_z(action.angle), view_radius);
    }
}
