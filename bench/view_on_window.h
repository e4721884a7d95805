// The renderer benchmarks' view on an X window (run under xvfb-run with VK_ICD_FILENAMES at
// lavapipe): one window for every benchmark, and the first paint's bring-up steps.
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

// The first paint's renderer steps, in its order.
inline void bring_up(CZemriView& view)
{
    view.vk_init2();
    view.vk_init_swapchain();
    view.vk_init_swapchain2();
    view.vk_init_command_pool();
    view.vk_init_shader();
    view.vk_init_descriptor_set_layout();
    view.vk_init_pipeline_layout();
    view.vk_init_render_pass();
    view.vk_init_pipelines();
    view.vk_init_fix_resources();
    view.vk_init_uniform_buffer();
    view.vk_init_uniform_buffer_coordinate();
}
