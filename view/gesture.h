// The mouse gestures of the view as a state machine over InputState: a press starts a click, any
// motion of the left or middle button (more than 2 pixels for the right one) turns it into a drag,
// and each move runs one gesture: a left drag turns, a left drag with Ctrl moves the section, a
// right drag pans and a middle drag zooms. Ctrl pressed or released during a left drag switches
// between turning and the section drag from the current point.
#pragma once

#include "view/view_settings.h"

#include <cstdint>

// The flag of a mouse message telling that Ctrl was held.
inline constexpr uint32_t kControlFlag = 0x0008;

enum class MouseButton : int32_t { left = 1, middle = 2, right = 3 };

enum class Gesture { none, pan, rotate, zoom, section };

// The state after a press at (x, y); ctrl tells whether Ctrl came with a left press (the middle and
// right presses keep the stored Ctrl state and previous button).
InputState after_press(const InputState& input, MouseButton button, int32_t x, int32_t y, bool ctrl);

// What one mouse move does.
struct MoveStep {
    // The state after the move; the press point follows the cursor whenever a gesture runs.
    InputState input;
    // The gesture to run, none when the move changes nothing in the view.
    Gesture gesture = Gesture::none;
    // The motion the gesture applies: from the press point to the cursor.
    int32_t dx = 0;
    int32_t dy = 0;
    // The section drag steps are computed anew (a switch into the section drag).
    bool section_steps = false;
    // The press became a drag: the tool tip goes.
    bool hide_tooltip = false;
};

// One move to (x, y); ctrl is Ctrl in the move's flags or the 3D mouse's key standing in for it.
MoveStep next_move(const InputState& input, int32_t x, int32_t y, bool ctrl);

// The state after a release: no button down, no click, no drag button and no previous button.
InputState after_release(const InputState& input);
