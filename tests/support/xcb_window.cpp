#include "tests/support/xcb_window.h"

#include <xcb/xcb.h>

XcbWindow::XcbWindow(uint16_t width, uint16_t height)
{
    int screen_number = 0;
    connection_ = xcb_connect(nullptr, &screen_number);
    if (connection_ == nullptr || xcb_connection_has_error(connection_))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen_number && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return;
    const xcb_screen_t* screen = screens.data;
    const uint32_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
    window_ = window;
}

XcbWindow::~XcbWindow()
{
    if (connection_ == nullptr)
        return;
    if (window_ != 0)
        xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
}
