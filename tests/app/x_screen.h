// What the X server of the test's display shows of the program's windows: whether a window is
// mapped, where the window manager placed it, its pixels on the screen, and whether they are what
// the widget draws; and openbox, a window manager of the test's own on that display.
#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

inline xcb_connection_t* x11() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

inline xcb_window_t root_window() { return xcb_setup_roots_iterator(xcb_get_setup(x11())).data->root; }

inline xcb_atom_t atom(const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x11(), xcb_intern_atom(x11(), 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Waits without the event loop (the program's thread may be held meanwhile); false when
// timeout_ms passed first.
inline bool wait_without_events(const std::function<bool()>& done, int timeout_ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout_ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline bool is_viewable(xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(x11(), xcb_get_window_attributes(x11(), window), nullptr);
    const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// The X window that shows a window widget now: that of its QWindow, which Qt may have made anew
// since the widget took note of its first one (it does so for tool tips).
inline xcb_window_t x_window_of(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return static_cast<xcb_window_t>(handle != nullptr ? handle->winId() : window.winId());
}

inline bool is_viewable(const QWidget& widget) { return is_viewable(x_window_of(*widget.window())); }

// Where the X server shows the top-left corner of an X window, as the window manager placed it.
inline QPoint screen_origin(xcb_window_t window)
{
    xcb_translate_coordinates_reply_t* reply =
        xcb_translate_coordinates_reply(x11(), xcb_translate_coordinates(x11(), window, root_window(), 0, 0), nullptr);
    QPoint origin;
    if (reply != nullptr)
        origin = QPoint(reply->dst_x, reply->dst_y);
    std::free(reply);
    return origin;
}

// The size the X server gives a window widget.
inline QSize x_size(const QWidget& window)
{
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(x11(), xcb_get_geometry(x11(), x_window_of(window)), nullptr);
    const QSize size = reply != nullptr ? QSize(reply->width, reply->height) : QSize();
    std::free(reply);
    return size;
}

// Where the X server shows a widget.
inline QRect on_screen(const QWidget& widget)
{
    const QWidget& window = *widget.window();
    const QPoint origin = screen_origin(x_window_of(window));
    return QRect(origin + widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

inline QImage screen_pixels(const QRect& rect)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// A rectangle painted black in an image whose top-left stands at origin on the screen.
inline QImage without(QImage image, QPoint origin, const QRect& hidden)
{
    const QRect local = hidden.translated(-origin).intersected(image.rect());
    for (int y = local.top(); y <= local.bottom(); ++y)
        for (int x = local.left(); x <= local.right(); ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// Whether the screen shows the widget as it draws itself, apart from what another window covers.
inline ::testing::AssertionResult shows_itself(QWidget& widget, const QRect& covered = {})
{
    const QRect place = on_screen(widget);
    const QImage shown = without(screen_pixels(place), place.topLeft(), covered);
    const QImage drawn = without(widget.grab().toImage().convertToFormat(QImage::Format_RGB32), place.topLeft(), covered);
    if (shown == drawn)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << widget.metaObject()->className() << " at " << place.x() << ", "
                                         << place.y() << " is not on the screen as it draws itself";
}

// openbox on the test's display: the program's windows are placed, framed and focused by it as on
// a desktop.
class Openbox {
public:
    Openbox() = default;
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;
    ~Openbox() { stop(); }

    // Starts it, with the settings of an openbox configuration file when given, and waits until it
    // takes on new windows.
    void start(const char* config_file = nullptr)
    {
        // A window manager announces itself on the root window; one that ran before left its word.
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        ASSERT_NE(check, xcb_atom_t(XCB_ATOM_NONE));
        xcb_delete_property(x11(), root_window(), check);
        xcb_flush(x11());

        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            if (config_file != nullptr)
                execlp("openbox", "openbox", "--sm-disable", "--config-file", config_file, static_cast<char*>(nullptr));
            else
                execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid_, 0);
        bool exited = false;
        const bool running = wait_without_events([&] {
            exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
            return has_property(root_window(), check) || exited;
        });
        if (exited)
            pid_ = -1;
        ASSERT_TRUE(running && !exited) << "openbox did not start (scripts/setup installs it)";
        ASSERT_NO_FATAL_FAILURE(wait_until_managing());
    }

    void stop()
    {
        if (pid_ > 0) {
            resume();
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    // Holds it still, as a busy machine can: what the X server sends it waits until resume().
    void pause()
    {
        if (pid_ > 0)
            kill(pid_, SIGSTOP);
    }

    void resume()
    {
        if (pid_ > 0)
            kill(pid_, SIGCONT);
    }

private:
    static bool has_property(xcb_window_t window, xcb_atom_t property)
    {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(x11(), xcb_get_property(x11(), 0, window, property, XCB_ATOM_ANY, 0, 1), nullptr);
        const bool set = reply != nullptr && xcb_get_property_value_length(reply) > 0;
        std::free(reply);
        return set;
    }

    // openbox announces itself before it takes on new windows, and a map request that reaches it
    // while it starts may wait in its queue until some later event wakes it up: the program's
    // main window would stay unmapped. So a probe window is mapped, and openbox woken by changes of
    // a root-window property it watches, until it has taken the probe on (put WM_STATE on it).
    void wait_until_managing()
    {
        const xcb_window_t probe = xcb_generate_id(x11());
        xcb_create_window(x11(), XCB_COPY_FROM_PARENT, probe, root_window(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(x11(), probe);
        const xcb_atom_t wm_state = atom("WM_STATE");
        const xcb_atom_t wake = atom("_ZEMRI_TEST_WAKE");
        uint32_t wakes = 0;
        const bool managed = wait_without_events([&] {
            xcb_change_property(x11(), XCB_PROP_MODE_REPLACE, root_window(), wake, XCB_ATOM_CARDINAL, 32, 1, &++wakes);
            return has_property(probe, wm_state);
        });
        xcb_destroy_window(x11(), probe);
        xcb_delete_property(x11(), root_window(), wake);
        xcb_flush(x11());
        ASSERT_TRUE(managed) << "openbox does not take on new windows";
    }

    pid_t pid_ = -1;
};
