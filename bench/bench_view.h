// A view for the benchmarks on lavapipe: one X window shared by every benchmark of a program (a
// virtual X server refuses connections opened in quick succession); bring_up_renderer brings the
// view up on it. Run the benchmarks under xvfb-run with VK_ICD_FILENAMES at lavapipe.
#pragma once

#include "tests/support/renderer_bring_up.h"
#include "tests/support/xcb_window.h"
#include "view/zemri_view.h"

#include <cstdint>

// The program's one window, made at the first call with that call's size.
inline const XcbWindow& shared_window(uint16_t width, uint16_t height)
{
    static const XcbWindow window(width, height);
    return window;
}

// Puts the view on the window, with the window's size as its client size.
inline void attach(CZemriView& view, const XcbWindow& window, uint16_t width, uint16_t height)
{
    view.xcb_connection = window.connection();
    view.xcb_window = window.id();
    view.nav.window_width = width;
    view.nav.window_height = height;
}
