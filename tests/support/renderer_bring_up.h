// The first paint's renderer steps in their order, from the instance to the uniform buffers, for the
// tests and benchmarks that bring a view up on a window of their own.
#pragma once

#include "view/zemri_view.h"

inline void bring_up_renderer(CZemriView& view)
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
