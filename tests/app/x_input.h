// Real input on the test's display: pointer moves, button clicks and keys made by the X server's
// XTest extension, so that they reach the program as a user's do, through the window manager and
// the X focus. They go out on the program's own X connection, in the order they are made.
#pragma once

#include "x_screen.h"

#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace x_input {

// Key symbols of the keys the tests press.
inline constexpr uint32_t kDown = 0xff54;
inline constexpr uint32_t kReturn = 0xff0d;
inline constexpr uint32_t kEscape = 0xff1b;
inline constexpr uint32_t kControl = 0xffe3;

// The key code that makes a key symbol without a modifier; 0 when no key makes it.
inline xcb_keycode_t keycode_of(uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(x11());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        x11(), xcb_get_keyboard_mapping(x11(), setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    xcb_keycode_t found = 0;
    if (mapping != nullptr) {
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int k = 0; k < count && found == 0; ++k)
            if (symbols[k * mapping->keysyms_per_keycode] == keysym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
        std::free(mapping);
    }
    return found;
}

inline void fake(uint8_t type, uint8_t detail, QPoint at = {})
{
    xcb_test_fake_input(x11(), type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root_window() : XCB_NONE,
                        static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), 0);
}

// A quick left click at a point of the screen: the pointer moves there, and the button goes down
// and up at once, as a script or a fast finger clicks. Sent, not waited for.
inline void click_at(QPoint at)
{
    fake(XCB_MOTION_NOTIFY, 0, at);
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_BUTTON_RELEASE, 1);
    xcb_flush(x11());
}

// A key pressed and released, with the modifier keys given held down around it. Sent, not waited for.
inline void tap(uint32_t keysym, std::initializer_list<uint32_t> modifiers = {})
{
    for (uint32_t modifier : modifiers)
        fake(XCB_KEY_PRESS, keycode_of(modifier));
    fake(XCB_KEY_PRESS, keycode_of(keysym));
    fake(XCB_KEY_RELEASE, keycode_of(keysym));
    for (uint32_t modifier : modifiers)
        fake(XCB_KEY_RELEASE, keycode_of(modifier));
    xcb_flush(x11());
}

// Text typed key by key; only characters typed without Shift (digits, small letters, '.', '-'),
// whose key symbols are their ASCII codes.
inline void type(std::string_view text)
{
    for (char c : text)
        tap(static_cast<uint8_t>(c));
}

// The window that has the X keyboard focus.
inline xcb_window_t focus_window()
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(x11(), xcb_get_input_focus(x11()), nullptr);
    const xcb_window_t focus = reply != nullptr ? reply->focus : XCB_NONE;
    std::free(reply);
    return focus;
}

} // namespace x_input
