/*
 * Sets up the view's uniform blocks, message target and exit function, presets the renderer's
 * present mode, alpha and image formats, and runs clear_all on destruction.
 */
#include "view/zemri_view.h"

#include "shaders/uniform_fill.h"

#include <cstdlib>

CZemriView::CZemriView()
    : ubo(make_initial_uniform_block()),
      ubo_coordinate(make_initial_coordinate_block()),
      ui(&null_ui()),
      exit_process(&std::exit)
{
    renderer.present_mode = VK_PRESENT_MODE_MAILBOX_KHR;
    renderer.composite_alpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    renderer.depth.format = VK_FORMAT_D16_UNORM;
    renderer.select_image.format = VK_FORMAT_B8G8R8A8_UNORM;
}

CZemriView::~CZemriView()
{
    clear_all();
}
