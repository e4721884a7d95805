/*
 * Drives the pure mouse functions after_press, next_move and after_release through scripted event
 * sequences and checks the state each one leaves. One InputState is threaded through a script, and
 * each call's returned state replaces it, so every event sees the effects of those before it. Each
 * Event carries both its input and its expected outcome: the gesture and delta for moves, and the
 * click and Ctrl-drag flags after every kind. A separate test covers pressing a second button
 * during a drag.
 */
#include "view/gesture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Kind { press, move, release };

// One mouse event and what it must leave behind.
struct Event {
    Kind kind;
    MouseButton button; // press only
    int32_t x;
    int32_t y;
    bool ctrl;
    // Expected after the event.
    Gesture gesture;
    int32_t dx;
    int32_t dy;
    // Expected click flag after the event: 1 while a press has not yet moved far enough to become
    // a drag.
    uint8_t click;
    uint8_t ctrl_drag;
    bool section_steps;
};

struct Script {
    const char* name;
    std::vector<Event> events;
};

constexpr MouseButton L = MouseButton::left;
constexpr MouseButton M = MouseButton::middle;
constexpr MouseButton R = MouseButton::right;
constexpr Gesture none = Gesture::none;

// A press never yields a gesture and always leaves a pending click.
Event press(MouseButton b, int32_t x, int32_t y, bool ctrl, uint8_t ctrl_drag)
{
    return {Kind::press, b, x, y, ctrl, none, 0, 0, 1, ctrl_drag, false};
}
// Moves ignore the button field, so L is only a filler.
Event move(int32_t x, int32_t y, bool ctrl, Gesture g, int32_t dx, int32_t dy, uint8_t click, uint8_t ctrl_drag,
           bool steps = false)
{
    return {Kind::move, L, x, y, ctrl, g, dx, dy, click, ctrl_drag, steps};
}
// A release clears the click; only the Ctrl-drag flag may survive it.
Event release(uint8_t ctrl_drag) { return {Kind::release, L, 0, 0, false, none, 0, 0, 0, ctrl_drag, false}; }

// The deltas are measured from a press point that moves with the cursor whenever a gesture fires.
// In the middle-drag script, the Ctrl move yields no gesture and keeps the point at (10, 15), so
// the next zoom reports 31 − 15 = 16. On the right press, moves of 2 pixels stay a click and 3
// pixels start a pan.
const Script kScripts[] = {
    {"a left press with any motion is a turn",
     {press(L, 100, 100, false, 0), move(101, 100, false, Gesture::rotate, 1, 0, 0, 0),
      move(101, 98, false, Gesture::rotate, 0, -2, 0, 0), release(0)}},
    {"a right press within 2 pixels stays a click, 3 pixels pan",
     {press(R, 50, 50, false, 0), move(52, 48, false, none, 0, 0, 1, 0), move(48, 52, false, none, 0, 0, 1, 0),
      move(53, 50, false, Gesture::pan, 3, 0, 0, 0), move(53, 60, false, Gesture::pan, 0, 10, 0, 0)}},
    {"a middle drag zooms and Ctrl stops it",
     {press(M, 10, 10, false, 0), move(10, 15, false, Gesture::zoom, 0, 5, 0, 0),
      move(10, 30, true, none, 0, 0, 0, 1), move(10, 31, false, Gesture::zoom, 0, 16, 0, 0)}},
    {"Ctrl during a turn moves the section from the current point, and back",
     {press(L, 10, 10, false, 0), move(15, 10, false, Gesture::rotate, 5, 0, 0, 0),
      move(20, 12, true, Gesture::section, 0, 0, 0, 1, true), move(25, 13, true, Gesture::section, 5, 1, 0, 1),
      move(30, 12, false, Gesture::rotate, 0, 0, 0, 0), move(32, 12, false, Gesture::rotate, 2, 0, 0, 0)}},
    {"a left press with Ctrl drags the section",
     {press(L, 0, 0, true, 1), move(0, 4, true, Gesture::section, 0, 4, 0, 1), release(1)}},
    {"a middle press keeps the Ctrl state of the last left press",
     {press(L, 0, 0, true, 1), release(1), press(M, 0, 0, false, 1), move(0, 3, false, Gesture::zoom, 0, 3, 0, 0)}},
    {"moves without a press do nothing", {move(5, 5, false, none, 0, 0, 0, 0), move(9, 1, true, none, 0, 0, 0, 0)}},
};

class GestureScripts : public testing::TestWithParam<Script> {};

TEST_P(GestureScripts, RunTheirGestures)
{
    const Script& script = GetParam();
    InputState input;
    int step = 0;
    for (const Event& e : script.events) {
        SCOPED_TRACE(testing::Message() << script.name << ", event " << step++);
        switch (e.kind) {
        case Kind::press:
            input = after_press(input, e.button, e.x, e.y, e.ctrl);
            EXPECT_EQ(input.button_down, 1);
            EXPECT_EQ(input.drag_button, static_cast<int32_t>(e.button));
            EXPECT_EQ(input.press_x, e.x);
            break;
        case Kind::move: {
            const MoveStep m = next_move(input, e.x, e.y, e.ctrl);
            EXPECT_EQ(m.gesture, e.gesture);
            EXPECT_EQ(m.dx, e.dx);
            EXPECT_EQ(m.dy, e.dy);
            EXPECT_EQ(m.section_steps, e.section_steps);
            // Compared against the state before this move: the tooltip hides when the move ends a
            // pending click or moves with a button held.
            EXPECT_EQ(m.hide_tooltip, e.click == 0 && (input.click || input.button_down));
            if (m.gesture != Gesture::none) {
                EXPECT_EQ(m.input.press_x, e.x) << "the press point follows the cursor";
                EXPECT_EQ(m.input.press_y, e.y);
            }
            input = m.input;
            break;
        }
        case Kind::release:
            input = after_release(input);
            EXPECT_EQ(input.button_down, 0);
            EXPECT_EQ(input.drag_button, 0);
            EXPECT_EQ(input.prev_button, 0);
            break;
        }
        EXPECT_EQ(input.click, e.click);
        EXPECT_EQ(input.ctrl_drag, e.ctrl_drag);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, GestureScripts, testing::ValuesIn(kScripts));

// The numbers follow the drag_button check above, with left as 1 and middle as 2. A left press
// during a middle drag stores 2 as the previous button.
TEST(AfterPress, ALeftPressDuringAnotherDragRemembersItsButton)
{
    InputState input = after_press(InputState{}, MouseButton::middle, 1, 1, false);
    input = after_press(input, MouseButton::left, 2, 2, false);
    EXPECT_EQ(input.prev_button, 2);
    EXPECT_EQ(input.drag_button, 1);
    input = after_press(input, MouseButton::right, 3, 3, true);
    EXPECT_EQ(input.prev_button, 2) << "middle and right presses keep it";
    EXPECT_EQ(input.ctrl_drag, 0) << "and the Ctrl state of the left press";
}

} // namespace
