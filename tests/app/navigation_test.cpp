// Navigating the running program: scripted mouse drags, wheel notches, clicks and keys on the
// view's window, and a 3D mouse through the real libspnav and a fake daemon on a socket of the
// test's own. The view draws with Vulkan on the virtual display with the validation layer on;
// every test ends with the renderer torn down and no validation error reported.
#include "running_program.h"
#include "view_pixels.h"
#include "x_display.h"

#include "app/main_frame.h"
#include "app/profile.h"
#include "app/view_window.h"
#include "app/zemri_app.h"
#include "overlays/window_projection.h"
#include "platform/space_mouse.h"
#include "tests/model/stl_fixtures.h"
#include "tests/support/fake_spacenavd.h"
#include "view/navigation_maths.h"
#include "view/standard_views.h"
#include "view/zemri_view.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QSettings>
#include <QSocketNotifier>
#include <QTest>
#include <QWheelEvent>
#include <QtGui/qguiapplication_platform.h>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A plate 10 wide in the plane z = 0 around the origin, facing the viewer.
std::vector<float> facing_plate()
{
    std::vector<float> facets;
    const glm::vec3 n(0, 0, 1);
    stl_fixtures::add_facet(facets, n, {-5, -5, 0}, {5, -5, 0}, {5, 5, 0});
    stl_fixtures::add_facet(facets, n, {-5, -5, 0}, {5, 5, 0}, {-5, 5, 0});
    return facets;
}

int g_exit_code = -1;
bool g_device_idle_at_exit = false;
CZemriView* g_exiting_view = nullptr;

void record_exit(int code)
{
    g_exit_code = code;
    g_device_idle_at_exit = true;
    for (const VkFence fence : g_exiting_view->renderer.frame_fences) {
        g_device_idle_at_exit = g_device_idle_at_exit && vkGetFenceStatus(g_exiting_view->renderer.device, fence) ==
                                                             VK_SUCCESS;
    }
}

// Counts the activations the event loop delivers for one socket.
class SocketActivations : public QObject {
public:
    explicit SocketActivations(qintptr socket) : socket_(socket) { qApp->installEventFilter(this); }
    ~SocketActivations() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* notifier = qobject_cast<QSocketNotifier*>(object);
        if (event->type() == QEvent::SockAct && notifier != nullptr && notifier->socket() == socket_) {
            ++count;
        }
        return false;
    }

private:
    qintptr socket_;
};

class NavigationTest : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_X_DISPLAY();
        QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisationName, kApplicationName).clear();
        write_profile_string(kSettingsSection, kLastPathEntry, QString::fromStdString(dir_.path()));
        socket_ = std::string(ZEMRI_TEST_TMP) + "/spnav-" + std::to_string(getpid()) + ".sock";
        setenv("SPNAV_SOCKET", socket_.c_str(), 1);
    }

    void TearDown() override
    {
        if (app_ != nullptr) {
            view().clear_all();
            EXPECT_EQ(view().renderer.debug_error_count, 0u) << "validation errors were reported";
            app_->ExitInstance(0);
            app_.reset();
        }
        unsetenv("SPNAV_SOCKET");
    }

    // Starts the program with the plate and waits for its first frame.
    void start()
    {
        const std::u16string plate = dir_.write("plate.stl", stl_fixtures::binary_stl_bytes(facing_plate()));
        app_ = std::make_unique<CZemriApp>();
        ASSERT_TRUE(app_->InitInstance({QStringLiteral("zemri"), QString::fromStdU16String(plate)}));
        app_->frame()->resize(900, 700);
        ASSERT_TRUE(wait_until([&] { return view().frames_presented > 0 && view().model_set.model_count == 1; }));
        // Qt may learn the window's final size after the first frame.
        ASSERT_TRUE(wait_until([&] {
            const QSize size = window()->device_size();
            return view().nav.window_width == size.width() && view().nav.window_height == size.height() &&
                   view().commands_recorded;
        }));        // The plate's dimension labels would lie over the pixels these tests read: the camera is
        // under test here, not the dimensions.
        view().dimension.dimension_enabled = 0;
        view().dimension.dimension_selected = 0;
    }

    CZemriView& view() { return *app_->view(); }
    ViewWindow* window() { return app_->view_window(); }
    CMainFrame& frame() { return *app_->frame(); }
    int width() { return view().nav.window_width; }
    int height() { return view().nav.window_height; }

    Rgb pixel(int x, int y)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return window_pixel(x11->connection(), static_cast<xcb_window_t>(window()->winId()), x, y);
    }

    bool pixel_becomes(int x, int y, bool (*cls)(Rgb))
    {
        return wait_until([&] { return cls(pixel(x, y)); }, 5000);
    }

    // A window position of device pixels, as Qt's events take it.
    QPoint at(int x, int y)
    {
        const qreal ratio = window()->devicePixelRatio();
        return QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
    }

    // Presses a button at `from`, moves to `to` in `steps` moves and releases it there.
    void drag(Qt::MouseButton button, QPoint from, QPoint to, int steps, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(window(), button, keys, at(from.x(), from.y()));
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = from + (to - from) * i / steps;
            QTest::mouseMove(window(), at(p.x(), p.y()));
        }
        QTest::mouseRelease(window(), button, keys, at(to.x(), to.y()));
    }

    void wheel_notch(int delta)
    {
        const QPointF p(at(width() / 2, height() / 2));
        QWheelEvent event(p, window()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &event);
    }

    // The plate's half width in pixels at the current zoom.
    float plate_half_width() { return 5.0f / view().nav.zoom_scale; }

    stl_fixtures::TempDir dir_;
    std::string socket_;
    std::unique_ptr<CZemriApp> app_;
};

TEST_F(NavigationTest, ALeftDragTurnsTheModelAndTheGizmo)
{
    start();
    const int cx = width() / 2;
    const int cy = height() / 2;
    // Inside the plate near its right edge: it leaves the point when the plate turns away.
    const int x = cx + static_cast<int>(plate_half_width() * 0.8f);
    ASSERT_TRUE(pixel_becomes(x, cy, is_model_blue)) << pixel(x, cy);
    const glm::mat4 gizmo_before = view().ubo_coordinate.mvp;
    const uint64_t frames = view().frames_presented;

    // A twelfth of the width turns by 60 degrees about the vertical: the plate shows half as wide.
    drag(Qt::LeftButton, QPoint(cx, cy), QPoint(cx + width() / 12, cy), 10);
    EXPECT_GT(view().frames_presented, frames + 5) << "every move presents a frame";
    const float angle = float(width() / 12) * 12.566371f / float(width());
    EXPECT_NEAR(view().nav.camera.view[0][0], std::cos(angle), 1e-4f);
    EXPECT_NEAR(view().nav.camera.view[0][2], -std::sin(angle), 1e-4f);
    EXPECT_NE(view().ubo_coordinate.mvp, gizmo_before) << "the gizmo turns with the view";
    EXPECT_EQ(glm::mat3(view().nav.gizmo_camera.view), glm::mat3(view().nav.camera.view));
    EXPECT_TRUE(pixel_becomes(x, cy, is_background)) << pixel(x, cy);
    EXPECT_TRUE(pixel_becomes(cx + static_cast<int>(plate_half_width() * 0.3f), cy, is_model_blue))
        << pixel(cx + static_cast<int>(plate_half_width() * 0.3f), cy);
}

TEST_F(NavigationTest, AWheelNotchZoomsAndQuickNotchesZoomFaster)
{
    start();
    const float zoom = view().nav.zoom_scale;
    const int outside = width() / 2 + static_cast<int>(plate_half_width() * 1.3f);
    ASSERT_TRUE(pixel_becomes(outside, height() / 2, is_background));

    wheel_notch(-120);
    EXPECT_FLOAT_EQ(view().nav.zoom_scale, zoom * (1.0f - 120.0f / 7200.0f)) << "the first notch counts as slow";
    // Notches in quick succession zoom in by about a third each; the plate grows past the point.
    for (int i = 0; i < 30 && view().nav.zoom_scale > zoom * 0.6f; ++i) {
        wheel_notch(-120);
    }
    EXPECT_LT(view().nav.zoom_scale, zoom * 0.6f);
    EXPECT_TRUE(pixel_becomes(outside, height() / 2, is_model_blue)) << pixel(outside, height() / 2);
}

TEST_F(NavigationTest, TheWheelStopsAtBothEndsOfTheZoomAndTheFirstNotchBackMovesTheView)
{
    start();
    const float radius = view().nav.view_radius;
    const auto all_finite = [](const glm::mat4& m) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (!std::isfinite(m[c][r]))
                    return false;
        return true;
    };
    // Quick notches one way until the scale stops moving.
    const auto spin = [&](int delta) {
        for (int i = 0; i < 400; ++i) {
            const float before = view().nav.zoom_scale;
            wheel_notch(delta);
            if (view().nav.zoom_scale == before)
                return;
        }
    };

    // In, towards the user: a millionth of the plate's width per pixel; it fills the whole window.
    ASSERT_EQ(radius, 10.0f);
    spin(-120);
    EXPECT_EQ(view().nav.zoom_scale, 1e-5f);
    EXPECT_TRUE(all_finite(view().ubo.mvp) && all_finite(glm::inverse(view().nav.camera.projection)));
    EXPECT_TRUE(pixel_becomes(3, 3, is_model_blue)) << pixel(3, 3);
    glm::mat4 at_end = view().ubo.mvp;
    uint64_t frames = view().frames_presented;
    wheel_notch(120);
    EXPECT_GT(view().nav.zoom_scale, 1e-5f) << "one notch back";
    EXPECT_NE(view().ubo.mvp, at_end);
    EXPECT_GT(view().frames_presented, frames);

    // Out: a tenth of the plate's width per pixel; the plate still shows, ten pixels across.
    spin(120);
    EXPECT_EQ(view().nav.zoom_scale, 1.0f);
    EXPECT_TRUE(all_finite(view().ubo.mvp) && all_finite(glm::inverse(view().nav.camera.projection)));
    const WindowPoint middle = project_to_window(view().nav.camera, glm::vec3(0.0f), float(width()), float(height()));
    const int cx = static_cast<int>(middle.x);
    const int cy = static_cast<int>(middle.y);
    for (const int dx : {-3, 0, 3})
        EXPECT_TRUE(pixel_becomes(cx + dx, cy, is_model_blue)) << dx << ": " << pixel(cx + dx, cy);
    for (const int dx : {-8, 8})
        EXPECT_TRUE(pixel_becomes(cx + dx, cy, is_background)) << dx << ": " << pixel(cx + dx, cy);
    at_end = view().ubo.mvp;
    frames = view().frames_presented;
    wheel_notch(-120);
    EXPECT_LT(view().nav.zoom_scale, 1.0f) << "one notch back";
    EXPECT_NE(view().ubo.mvp, at_end);
    EXPECT_GT(view().frames_presented, frames);
}

TEST_F(NavigationTest, ARightClickOnTheModelBringsThePointToTheMiddle)
{
    start();
    const int x = width() / 2 + static_cast<int>(plate_half_width() * 0.6f);
    const int y = height() / 2 - static_cast<int>(plate_half_width() * 0.4f);
    ASSERT_TRUE(pixel_becomes(x, y, is_model_blue));
    // The model point under the cursor, from the depth the last frame left.
    float depth = 1.0f;
    view().glReadPixels_depth(x, y, width(), height(), &depth);
    ASSERT_LT(depth, 1.0f) << "the plate is under the cursor";
    const CameraMatrices& c = view().nav.camera;
    const glm::vec4 ndc(x / float(width()) * 2 - 1, y / float(height()) * 2 - 1, depth, 1);
    const glm::vec4 p = glm::inverse(c.projection * c.view * c.model * c.model2) * ndc;
    const glm::vec3 point = glm::vec3(p) / p.w;
    EXPECT_NEAR(point.z, 0.0f, 0.05f) << "a point of the plate";

    QTest::mouseClick(window(), Qt::RightButton, {}, at(x, y));
    const WindowPoint moved = project_to_window(view().nav.camera, point, float(width()), float(height()));
    EXPECT_NEAR(moved.x, width() / 2.0f, 1.0f);
    EXPECT_NEAR(moved.y, height() / 2.0f, 1.0f);
    const QPoint cursor = window()->mapFromGlobal(QCursor::pos());
    EXPECT_LE((cursor - at(width() / 2, height() / 2)).manhattanLength(), 1) << "the cursor is in the middle";
    // The plate moved left by as much: its right edge passes the middle.
    const int right = width() / 2 + static_cast<int>(plate_half_width() * 0.5f);
    EXPECT_TRUE(pixel_becomes(right, height() / 2, is_background)) << pixel(right, height() / 2);
}

TEST_F(NavigationTest, ADragEndingNearAStandardViewSnapsOntoIt)
{
    start();
    const float radius = view().nav.view_radius;
    // The key 6 turns 45 degrees; a drag back by about as much ends near the front view.
    QTest::keyClick(window(), Qt::Key_6);
    ASSERT_TRUE(wait_until([&] { return std::abs(view().nav.camera.view[0][2] + std::sqrt(0.5f)) < 1e-3f; }));
    const int back = static_cast<int>(std::lround(width() / 16.0)) + 2;
    drag(Qt::LeftButton, QPoint(width() / 2, height() / 2), QPoint(width() / 2 - back, height() / 2 + 1), 4);
    const glm::mat4 front = oriented_view(glm::mat4(1.0f), radius, ViewAngles{180, 180, 180});
    EXPECT_EQ(glm::mat3(view().nav.camera.view), glm::mat3(front));
    EXPECT_TRUE(pixel_becomes(width() / 2 + static_cast<int>(plate_half_width() * 0.9f), height() / 2, is_model_blue));
}

TEST_F(NavigationTest, KeysZoomFitAndEscEndsTheProgramOnceTheDeviceIsIdle)
{
    start();
    const float fitted = view().nav.zoom_scale;
    QTest::keyClick(window(), Qt::Key_Up);
    EXPECT_FLOAT_EQ(view().nav.zoom_scale, fitted * 1.3f);
    QTest::keyClick(window(), Qt::Key_Down, Qt::KeypadModifier);
    EXPECT_FLOAT_EQ(view().nav.zoom_scale, fitted * 1.3f * 0.7f) << "Down on the keypad without Num Lock";
    QTest::keyClick(window(), Qt::Key_Home);
    EXPECT_FLOAT_EQ(view().nav.zoom_scale, fitted);

    g_exit_code = -1;
    g_exiting_view = &view();
    view().exit_process = record_exit;
    const uint64_t frames = view().frames_presented;
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_EQ(g_exit_code, 0);
    EXPECT_TRUE(g_device_idle_at_exit) << "no frame in flight when the process ends";
    EXPECT_EQ(view().frames_presented, frames) << "nothing is drawn on the way out";
}

TEST_F(NavigationTest, WithoutADaemonTheProgramStartsWithoutA3DMouseAndWithoutAMessage)
{
    start();
    EXPECT_NE(frame().sensor, nullptr);
    ASSERT_NE(frame().keyboard, nullptr);
    EXPECT_EQ(frame().keyboard->keys(), 0);
    EXPECT_EQ(frame().space_mouse_notifier, nullptr);
    EXPECT_EQ(frame().left_key, -1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(NavigationTest, TheThreeDMouseTurnsPansZoomsAndFits)
{
    FakeSpacenavd daemon(socket_, 2);
    ASSERT_TRUE(daemon.listening());
    start();
    ASSERT_NE(frame().space_mouse_notifier, nullptr);
    EXPECT_EQ(daemon.client_name(), "Zemri V2");
    EXPECT_EQ(frame().left_key, 1);
    EXPECT_EQ(frame().right_key, 2);
    const float fitted = view().nav.zoom_scale;

    // A twist about the vertical: 300 units turn by 0.024 radians.
    uint64_t frames = view().frames_presented;
    daemon.send_motion(0, 0, 0, 0, 300, 0);
    ASSERT_TRUE(wait_until([&] { return view().frames_presented > frames; }));
    EXPECT_NEAR(view().nav.camera.view[0][2], -std::sin(0.024f), 1e-5f);
    EXPECT_EQ(view().nav.zoom_scale, fitted);

    // A push to the right pans by length x 1e-4 x x x s.
    const float x_before = view().nav.camera.view[3][0];
    frames = view().frames_presented;
    daemon.send_motion(100, 0, 0, 0, 0, 0);
    ASSERT_TRUE(wait_until([&] { return view().frames_presented > frames; }));
    EXPECT_NEAR(view().nav.camera.view[3][0] - x_before, fitted, 1e-4f * fitted);

    // Pulled towards the user by 500: zoom in by 5 %.
    frames = view().frames_presented;
    daemon.send_motion(0, 0, -500, 0, 0, 0);
    ASSERT_TRUE(wait_until([&] { return view().frames_presented > frames; }));
    EXPECT_FLOAT_EQ(view().nav.zoom_scale, fitted * 0.95f);

    // The key labelled "right" is held while pressed; the "left" key fits the view.
    daemon.send_button(1, true);
    ASSERT_TRUE(wait_until([&] { return app_->space_mouse_ctrl_held(); }));
    daemon.send_button(1, false);
    ASSERT_TRUE(wait_until([&] { return !app_->space_mouse_ctrl_held(); }));
    frames = view().frames_presented;
    daemon.send_button(0, true);
    daemon.send_button(0, false);
    ASSERT_TRUE(wait_until([&] { return view().frames_presented > frames && view().nav.zoom_scale == fitted; }));
    const float radius = view().nav.view_radius;
    const glm::vec4 centre = view().nav.camera.view * glm::vec4(0.0f, 0.0f, -3.0f * radius, 1.0f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f * radius) << "the fit brings the models' centre back to the pivot";
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f * radius);

    // The daemon goes away: its socket is no longer watched, and nothing spins on it.
    const qintptr socket = frame().space_mouse_notifier->socket();
    daemon.close_client();
    ASSERT_TRUE(wait_until([&] { return frame().space_mouse_notifier == nullptr; }));
    EXPECT_EQ(frame().keyboard->keys(), 0);
    SocketActivations activations(socket);
    frames = view().frames_presented;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(activations.count, 0);
    EXPECT_EQ(view().frames_presented, frames) << "nothing moves, nothing is drawn";
}

} // namespace
