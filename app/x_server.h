// What the program asks the X server itself: its connection, and where it has the keyboard's
// focus, for the cases in which Qt's own belief can lag behind it.
#pragma once

#include <QWindow>

#include <xcb/xcb.h>

// The connection Qt holds to the X server; null on another platform (offscreen).
xcb_connection_t* x11_connection();

// Whether the X keyboard focus is on this X window or on one of the windows inside it.
bool x_focus_is_within(WId window);
