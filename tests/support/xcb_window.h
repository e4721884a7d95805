// A plain X11 window for tests that need a Vulkan surface: opened on $DISPLAY (the gui tests run
// under Xvfb), mapped, and destroyed with the object.
#pragma once

#include <cstdint>

struct xcb_connection_t;

class XcbWindow {
public:
    XcbWindow(uint16_t width, uint16_t height);
    ~XcbWindow();
    XcbWindow(const XcbWindow&) = delete;
    XcbWindow& operator=(const XcbWindow&) = delete;

    // False when no display could be reached.
    bool ok() const { return window_ != 0; }
    xcb_connection_t* connection() const { return connection_; }
    // Gives the window a new size and waits until the server has applied it.
    void resize(uint16_t width, uint16_t height);
    uint32_t id() const { return window_; }

private:
    xcb_connection_t* connection_ = nullptr;
    uint32_t window_ = 0;
};
