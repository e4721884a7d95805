// What the running program's view shows on the X display: a pixel of an X window read back from
// the server, and the colour classes the screen tests check it against.
#pragma once

#include "app/view_window.h"
#include "app/zemri_app.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline bool is_background(Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; }
// The first palette colour (88, 144, 216), lit: blue above red, clearly not white or black.
inline bool is_model_blue(Rgb c) { return c.b > c.r + 30 && c.b > 60 && !is_background(c); }
// Red lit by the white lights: red far above green and blue.
inline bool is_red(Rgb c) { return c.r > 200 && c.g < 110 && c.b < 110; }
// Edges: a line colour, darker than the near-white fill around it.
inline bool is_line(Rgb c) { return c.r < 200 && c.g < 220 && c.b < 240; }

// The pixel the X window shows at (x, y), in device pixels; black when it cannot be read.
inline Rgb window_pixel(xcb_connection_t* connection, xcb_window_t window, int x, int y)
{
    xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                  static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    Rgb colour;
    if (reply != nullptr && xcb_get_image_data_length(reply) >= 3) {
        const uint8_t* data = xcb_get_image_data(reply);
        colour = Rgb{data[2], data[1], data[0]};
    }
    std::free(reply);
    return colour;
}

// The pixel the view's X window shows at (x, y), in device pixels of the view.
inline Rgb view_pixel(const CZemriApp& app, int x, int y)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return window_pixel(x11->connection(), static_cast<xcb_window_t>(app.view_window()->winId()), x, y);
}
