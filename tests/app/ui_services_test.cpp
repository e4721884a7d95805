#include "app/progress_window.h"
#include "app/qt_ui_services.h"

#include <QApplication>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

ProgressWindow* open_progress_window()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ProgressWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

TEST(QtUiServices, NonInteractiveMessagesGoToStandardErrorAsUtf8)
{
    setenv(kNonInteractiveVariable, "1", 1);
    QtUiServices ui;
    ::testing::internal::CaptureStderr();
    ui.show_message(u"[ ファイル保存中 ... ]\n\n   > \"ファイルの保存に失敗しました。");
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "[ ファイル保存中 ... ]\n\n   > \"ファイルの保存に失敗しました。\n");
}

TEST(QtUiServices, RepaintRequestReachesItsHandler)
{
    QtUiServices ui;
    int repaints = 0;
    ui.set_repaint_handler([&] { ++repaints; });
    ui.request_repaint();
    ui.request_repaint();
    EXPECT_EQ(repaints, 2);
}

TEST(ProgressWindow, ShowsTitleCountAndPositionAndClosesWithItsSink)
{
    struct Case {
        ProgressKind kind;
        const char* title;
    } const cases[] = {{ProgressKind::load, "STLファイル入力中..."}, {ProgressKind::save, "STLファイル出力中..."}};
    QtUiServices ui;
    for (const Case& c : cases) {
        {
            auto sink = ui.begin_progress(c.kind, u"100,001 facets");
            ProgressWindow* window = open_progress_window();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(window->count_text(), QStringLiteral("100,001 facets"));
            EXPECT_EQ(window->position(), 0);
            EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
            sink->set_position(42);
            EXPECT_EQ(window->position(), 42);
            sink->set_position(250);
            EXPECT_EQ(window->position(), 100) << "positions stay within the bar's range";
            sink->set_position(-3);
            EXPECT_EQ(window->position(), 0);
        }
        EXPECT_EQ(open_progress_window(), nullptr) << "the window closes with its sink";
    }
}

} // namespace
