// The renderer benchmarks' view on an X window (run under xvfb-run with VK_ICD_FILENAMES at
// lavapipe): one window for every benchmark.
#pragma once

#include "tests/support/xcb_window.h"
#include "view/zemri_view.h"

#include <cstdint>

inline constexpr uint16_t kBenchWidth = 800;
inline constexpr uint16_t kBenchHeight = 600;

// One window for every benchmark: a virtual X server refuses connections opened in quick succession.
inline const XcbWindow& shared_window()
{
    static const XcbWindow window(kBenchWidth, kBenchHeight);
    return window;
}

inline void attach(CZemriView& view, const XcbWindow& window)
{
    view.xcb_connection = window.connection();
    view.xcb_window = window.id();
    view.nav.window_width = kBenchWidth;
    view.nav.window_height = kBenchHeight;
}
