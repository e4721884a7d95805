// The view's keys by virtual-key code: Esc takes back the last measurement pick (or ends the
// program when no measurement runs), Home and F fit the view, Up and Down zoom out and in by fixed
// factors, 0 returns to the front view, and 2, 4, 5, 6 and 8 (main keyboard or keypad) turn the view
// by 45 degrees about the pivot.
#pragma once

#include <glm/mat4x4.hpp>

#include <cstdint>

// Virtual-key codes of the keys the view knows.
namespace vk {
inline constexpr int32_t escape = 27;
inline constexpr int32_t home = 36;
inline constexpr int32_t up = 38;
inline constexpr int32_t down = 40;
inline constexpr int32_t digit_0 = 48;
inline constexpr int32_t letter_f = 70;
inline constexpr int32_t keypad_0 = 96;
} // namespace vk

enum class KeyActionKind { none, escape, fit, zoom, front_view, turn };

struct KeyAction {
    KeyActionKind kind = KeyActionKind::none;
    // The fit argument of the resize that follows the action.
    int32_t fit = 0;
    // zoom: the factor the zoom scale is multiplied by (above 1 zooms out).
    float zoom_factor = 1.0f;
    // turn: the axis (0 X, 1 Y, 2 Z) and the angle in radians.
    int32_t axis = 0;
    double angle = 0.0;
};

// The action of a key; kind none for a key the view does not know.
KeyAction key_action(int32_t virtual_key);

// The turn of a key: T(P) x R(angle) x T(-P) about the action's axis, built in single precision
// from the sine and cosine taken in double precision.
glm::mat4 key_turn(const KeyAction& action, float view_radius);
