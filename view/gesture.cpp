/*
 * Turns mouse presses, moves and releases into the view's gesture state: each function takes an
 * InputState and returns the next one, so the caller stores the result and passes it to the
 * following call. A press records the point and button and marks a click; a move picks the gesture
 * from the drag button and Ctrl, ends the click once the cursor really moves, and moves the press
 * point to the cursor so each step reports only the motion since the previous one; a release
 * clears the button state.
 */
#include "view/gesture.h"

#include <cstdlib>

namespace {

// A right press that moved at most this far in x and in y is still a click.
constexpr int32_t kRightClickSlack = 2;

struct Gestures {
    bool rotate = false;
    bool section = false;
    bool pan = false;
    bool zoom = false;

    bool navigating() const { return rotate || pan || zoom; }
};

// Ctrl only picks the section drag for the left button, but it also turns off pan and zoom, so a
// right or middle drag with Ctrl held runs no gesture.
Gestures gestures_of(int32_t drag_button, bool ctrl)
{
    Gestures g;
    g.rotate = drag_button == 1 && !ctrl;
    g.section = drag_button == 1 && ctrl;
    g.pan = drag_button == 3 && !ctrl;
    g.zoom = drag_button == 2 && !ctrl;
    return g;
}

} // namespace

InputState after_press(const InputState& input, MouseButton button, int32_t x, int32_t y, bool ctrl)
{
    InputState next = input;
    next.press_x = x;
    next.press_y = y;
    next.button_down = 1;
    next.click = 1;
    if (button == MouseButton::left) {
        if (input.drag_button != 0) {
            next.prev_button = input.drag_button;
        }
        next.ctrl_drag = ctrl ? 1 : 0;
    }
    next.drag_button = static_cast<int32_t>(button);
    return next;
}

MoveStep next_move(const InputState& input, int32_t x, int32_t y, bool ctrl)
{
    MoveStep step;
    step.input = input;
    InputState& s = step.input;
    if (!input.click && !input.button_down) {
        return step;
    }
    const Gestures before = gestures_of(input.drag_button, input.ctrl_drag != 0);
    const Gestures now = gestures_of(input.drag_button, ctrl);
    if (input.button_down) {
        s.ctrl_drag = ctrl ? 1 : 0;
        if (before.navigating() && now.section) {
            s.press_x = x;
            s.press_y = y;
            step.section_steps = true;
        }
        if (before.section && now.navigating()) {
            s.press_x = x;
            s.press_y = y;
        }
    }
    // Press at (100, 100): a right drag to (102, 98) is still a click, one to (103, 100) becomes a
    // pan.
    if (input.drag_button == 3 && now.navigating() && std::abs(x - s.press_x) <= kRightClickSlack &&
        std::abs(y - s.press_y) <= kRightClickSlack) {
        return step;
    }
    s.click = 0;
    step.hide_tooltip = true;
    if (!input.button_down) {
        return step;
    }
    if (now.pan) {
        step.gesture = Gesture::pan;
    } else if (now.rotate) {
        step.gesture = Gesture::rotate;
    } else if (now.zoom) {
        step.gesture = Gesture::zoom;
    } else if (now.section) {
        step.gesture = Gesture::section;
    } else {
        return step;
    }
    // Motion since the last step: a press at (10, 10) and moves to (15, 12) then (16, 12) give (5,
    // 2) then (1, 0).
    step.dx = x - s.press_x;
    step.dy = y - s.press_y;
    s.press_x = x;
    s.press_y = y;
    return step;
}

InputState after_release(const InputState& input)
{
    InputState next = input;
    next.button_down = 0;
    next.click = 0;
    next.drag_button = 0;
    next.prev_button = 0;
    return next;
}
