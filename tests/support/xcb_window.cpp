#include "tests/support/xcb_window.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// A virtual X server refuses connections opened in quick succession (tests run side by side), so
// a refused connection is tried again a few times.
constexpr int kConnectAttempts = 20;
constexpr auto kConnectRetryDelay = std::chrono::milliseconds(100);

xcb_connection_t* connect_with_retries(int& screen_number)
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
        if (!xcb_connection_has_error(connection))
            return connection;
        xcb_disconnect(connection);
        std::this_thread::sleep_for(kConnectRetryDelay);
    }
    return nullptr;
}

} // namespace

XcbWindow::XcbWindow(uint16_t width, uint16_t height)
{
    int screen_number = 0;
    connection_ = connect_with_retries(screen_number);
    if (connection_ == nullptr)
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

void XcbWindow::resize(uint16_t width, uint16_t height)
{
    if (!ok())
        return;
    const uint32_t size[2] = {width, height};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    // A reply to a later request means the configure request has been handled.
    free(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
}
