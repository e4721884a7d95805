// Where the X server has the keyboard's focus, for the cases in which Qt's own belief can lag
// behind it.
#pragma once

#include <QWindow>

// Whether the X keyboard focus is on this X window or on one of the windows inside it.
bool x_focus_is_within(WId window);
