/*
 * Reaches the X server behind Qt's xcb platform: the connection Qt already holds, and a walk from
 * the keyboard focus up the window tree.
 */
#include "app/x_server.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

namespace {

xcb_window_t parent_of(xcb_connection_t* connection, xcb_window_t window)
{
    // A failed query gives a null reply, which becomes None and ends the caller's walk; xcb
    // allocates replies with malloc, so std::free releases them.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    const xcb_window_t parent = tree != nullptr ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    std::free(tree);
    return parent;
}

} // namespace

xcb_connection_t* x11_connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null when Qt runs on a platform other than X11, and x_focus_is_within then answers false.
    return x11 != nullptr ? x11->connection() : nullptr;
}

bool x_focus_is_within(WId window)
{
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr || window == 0)
        return false;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    xcb_window_t focus = reply != nullptr ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    // None and PointerRoot name no window; the walk ends at the root, whose parent is none.
    while (focus != XCB_WINDOW_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT) {
        if (focus == static_cast<xcb_window_t>(window))
            return true;
        focus = parent_of(connection, focus);
    }
    return false;
}
