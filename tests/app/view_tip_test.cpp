// Which changes of the main window and of the view's area take the view's tip away: each event of
// the table is sent to the window or area the tip follows while it shows.
#include "app/view_tip.h"
#include "app/x_server.h"
#include "x_display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHideEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TEST(ViewTip, GoesWhenTheMainWindowOrTheViewAreaChangesButStaysWhenTheMainWindowIsActivated)
{
    struct Case {
        const char* what;
        bool to_view_area;
        std::function<std::unique_ptr<QEvent>()> event;
        bool hides;
    } const cases[] = {
        {"main window moved", false, [] { return std::make_unique<QMoveEvent>(QPoint(5, 5), QPoint(0, 0)); }, true},
        {"main window resized", false, [] { return std::make_unique<QResizeEvent>(QSize(9, 9), QSize(8, 8)); }, true},
        {"main window minimised", false,
         [] { return std::make_unique<QWindowStateChangeEvent>(Qt::WindowNoState); }, true},
        {"main window hidden", false, [] { return std::make_unique<QHideEvent>(); }, true},
        {"main window deactivated", false, [] { return std::make_unique<QEvent>(QEvent::WindowDeactivate); }, true},
        {"main window activated", false, [] { return std::make_unique<QEvent>(QEvent::WindowActivate); }, false},
        {"main window's title changed", false, [] { return std::make_unique<QEvent>(QEvent::WindowTitleChange); },
         false},
        {"view area moved", true, [] { return std::make_unique<QMoveEvent>(QPoint(5, 5), QPoint(0, 0)); }, true},
        {"view area resized", true, [] { return std::make_unique<QResizeEvent>(QSize(9, 9), QSize(8, 8)); }, true},
        {"view area deactivated", true, [] { return std::make_unique<QEvent>(QEvent::WindowDeactivate); }, false},
    };
    for (const Case& c : cases) {
        QWidget main_window;
        QWidget view_area(&main_window);
        ViewTip tip(&main_window);
        tip.follow(&main_window, &view_area);
        tip.show_at(QPoint(20, 20), QStringLiteral("model0.stl"));
        ASSERT_TRUE(tip.isVisible()) << c.what;
        const std::unique_ptr<QEvent> event = c.event();
        QApplication::sendEvent(c.to_view_area ? &view_area : &main_window, event.get());
        EXPECT_EQ(tip.isVisible(), !c.hides) << c.what;
    }
}

// Qt can take the main window for inactive for a moment while the keyboard's focus moves into the
// view on a busy machine; the X server still has the focus within the main window then.
TEST(ViewTip, StaysThroughADeactivationWhileTheXServerKeepsTheKeyboardInTheMainWindow)
{
    REQUIRE_X_DISPLAY();
    QWidget main_window;
    QWidget view_area(&main_window);
    main_window.resize(200, 150);
    main_window.show();
    main_window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!x_focus_is_within(main_window.winId()) && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(x_focus_is_within(main_window.winId())) << "the window did not get the X focus";

    ViewTip tip(&main_window);
    tip.follow(&main_window, &view_area);
    tip.show_at(QPoint(20, 20), QStringLiteral("model0.stl"));
    QEvent deactivated(QEvent::WindowDeactivate);
    QApplication::sendEvent(&main_window, &deactivated);
    EXPECT_TRUE(tip.isVisible());
}

} // namespace
