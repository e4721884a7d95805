// The program's first seconds as a user sees them, on a virtual display of its own with a window
// manager: the main window is on the screen, drawn whole, before the first start-up model loads;
// the progress window of the loading and a message of a file that fails stand over it; the device
// lines are in the system list by then. The screen is read while the loading holds the thread.
#include "app/main_frame.h"
#include "app/output_list.h"
#include "app/progress_window.h"
#include "app/qt_ui_services.h"
#include "app/ribbon_bar.h"
#include "app/zemri_app.h"
#include "running_program.h"
#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"
#include "x_screen.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int kLargeModelFacets = 300000;

// The progress window on the screen, or null.
ProgressWindow* visible_progress_window()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<ProgressWindow*>(widget); progress && progress->isVisible())
            return progress;
    return nullptr;
}

// The view's empty scene: the near-white background, not the black of a window never drawn.
bool is_background(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

// What the screen shows at one moment of the start-up loading.
struct Moment {
    bool frame_exposed = false;
    uint64_t frames_presented = 0;
    ::testing::AssertionResult ribbon = ::testing::AssertionFailure();
    ::testing::AssertionResult status_bar = ::testing::AssertionFailure();
    ::testing::AssertionResult output_pane = ::testing::AssertionFailure();
    int view_background_points = 0;
    std::vector<std::u16string> system_lines;
};

// The frame's own services, with a look at the screen when the loading opens a progress window
// (once the bar has moved halfway) or shows a message.
class ScreenProbe : public UiServices {
public:
    explicit ScreenProbe(CZemriApp& app) : app_(app) {}

    std::optional<Moment> at_progress;
    std::optional<Moment> at_message;
    QRect progress_place;
    QRect frame_place;
    ::testing::AssertionResult progress_drawn = ::testing::AssertionFailure();
    QString progress_count;
    std::function<void()> before_message;

    void show_message(std::u16string_view text) override
    {
        at_message = look(QRect());
        if (before_message)
            before_message();
        app_.frame()->ui_services().show_message(text);
    }
    void request_repaint() override { app_.frame()->ui_services().request_repaint(); }
    std::unique_ptr<ProgressSink> begin_progress(ProgressKind kind, std::u16string_view count_text) override;

    // Everything a look reads, with the rectangle a window covers left out.
    Moment look(const QRect& covered)
    {
        CMainFrame& frame = *app_.frame();
        Moment m;
        m.frame_exposed = frame.windowHandle()->isExposed();
        m.frames_presented = app_.view()->frames_presented;
        m.ribbon = shows_itself(*frame.ribbon_bar, covered);
        m.status_bar = shows_itself(*frame.status_bar, covered);
        m.output_pane = shows_itself(*frame.output_pane, covered);
        const QRect view = on_screen(*frame.centralWidget());
        const QImage pixels = screen_pixels(view);
        for (const QPoint p : {QPoint(10, 10), QPoint(view.width() - 10, 10), QPoint(view.width() / 2, view.height() / 2),
                               QPoint(10, view.height() - 10), QPoint(view.width() - 10, view.height() - 10)})
            if (!covered.contains(view.topLeft() + p) && is_background(pixels.pixel(p)))
                ++m.view_background_points;
        for (int row = 0; row < frame.output_pane->system_list->count(); ++row)
            m.system_lines.push_back(frame.output_pane->system_list->item(row)->text().toStdU16String());
        return m;
    }

private:
    CZemriApp& app_;
};

// Passes the positions on to the program's own progress window; at the first position past the
// middle it waits until the window manager shows the window (a busy one may take longer than the
// window waits for it), as a slow load would let it, then looks at the screen once the window has
// repainted itself.
class ProbeSink : public ProgressSink {
public:
    ProbeSink(ScreenProbe& probe, std::unique_ptr<ProgressSink> real) : probe_(probe), real_(std::move(real)) {}
    void set_position(int position) override
    {
        ProgressWindow* window = visible_progress_window();
        if (looked_ || position < 50 || window == nullptr) {
            real_->set_position(position);
            return;
        }
        looked_ = true;
        wait_without_events([&] { return is_viewable(*window); });
        real_->set_position(position);
        probe_.progress_place = on_screen(*window);
        probe_.frame_place = on_screen(*window->parentWidget());
        probe_.progress_drawn = shows_itself(*window);
        probe_.progress_count = window->count_text();
        probe_.at_progress = probe_.look(probe_.progress_place.adjusted(-30, -30, 30, 30));
    }

private:
    ScreenProbe& probe_;
    std::unique_ptr<ProgressSink> real_;
    bool looked_ = false;
};

std::unique_ptr<ProgressSink> ScreenProbe::begin_progress(ProgressKind kind, std::u16string_view count_text)
{
    return std::make_unique<ProbeSink>(*this, app_.frame()->ui_services().begin_progress(kind, count_text));
}

class FirstSecondsTest : public RunningProgram {
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            window_manager_.start();
    }

    void TearDown() override
    {
        RunningProgram::TearDown();
        window_manager_.stop();
    }

    // Starts the program with a model; the probe sees the loading. Returns once the first paint ended.
    void start_probed(const std::u16string& model, const std::function<void()>& before_message = {})
    {
        app_ = std::make_unique<CZemriApp>();
        ASSERT_TRUE(app_->InitInstance({QStringLiteral("zemri"), QString::fromStdU16String(model)}));
        probe_ = std::make_unique<ScreenProbe>(*app_);
        probe_->before_message = before_message;
        app_->view()->model_set.ui = probe_.get();
        ASSERT_TRUE(wait_until([&] { return view().vulkan_ready != 0 && !view().painting; }, 60000))
            << "the first paint did not end";
    }

    Openbox window_manager_;
    std::unique_ptr<ScreenProbe> probe_;
};

TEST_F(FirstSecondsTest, TheProgressWindowOfALargeStartUpModelStandsOverTheDrawnMainWindow)
{
    const std::vector<float> sphere = stl_fixtures::sphere_facets(300, 501, 50.0f);
    ASSERT_EQ(stl_fixtures::facet_count(sphere), size_t(kLargeModelFacets));
    start_probed(dir_.write("sphere.stl", stl_fixtures::binary_stl_bytes(sphere)));
    ASSERT_EQ(app_->view()->model_set.model_count, 1);
    ASSERT_TRUE(probe_->at_progress.has_value()) << "no progress window moved past the middle";
    const Moment& m = *probe_->at_progress;

    EXPECT_TRUE(m.frame_exposed);
    EXPECT_GE(m.frames_presented, 1u) << "the empty view was drawn before the loading";
    EXPECT_TRUE(m.ribbon);
    EXPECT_TRUE(m.status_bar);
    EXPECT_TRUE(m.output_pane);
    EXPECT_EQ(m.view_background_points, 5) << "the view shows its empty scene around the progress window";

    // Over the main window, near the top-left corner of its client area, drawn whole.
    const QRect client = probe_->frame_place;
    const QRect progress = probe_->progress_place;
    EXPECT_TRUE(client.contains(progress)) << "progress window at " << progress.x() << ", " << progress.y()
                                           << ", main window at " << client.x() << ", " << client.y();
    EXPECT_LT(progress.left() - client.left(), client.width() / 2);
    EXPECT_LT(progress.top() - client.top(), client.height() / 2);
    EXPECT_TRUE(probe_->progress_drawn) << "the bar, the 0 and the count";
    EXPECT_EQ(probe_->progress_count, QStringLiteral("300,000 facets"));
}

TEST_F(FirstSecondsTest, AStartUpFileThatFailsIsReportedOverTheDrawnMainWindowWithTheDeviceListed)
{
    // The message shows as a box for once, placed over the main window; it is closed once shown.
    QRect box_place;
    QRect frame_place;
    ::testing::AssertionResult box_drawn = ::testing::AssertionFailure();
    const auto show_as_box = [&] {
        unsetenv(kNonInteractiveVariable);
        auto* closer = new QTimer;
        QObject::connect(closer, &QTimer::timeout, [&, closer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Qt paints the box when it handles its expose.
            if (box == nullptr || box->windowHandle() == nullptr || !box->windowHandle()->isExposed())
                return;
            closer->stop();
            box_place = on_screen(*box);
            frame_place = on_screen(*app_->frame());
            box_drawn = shows_itself(*box);
            box->accept();
            closer->deleteLater();
        });
        closer->start(20);
    };
    start_probed(dir_.write("bad.stl", "neither text nor a binary STL"), show_as_box);
    setenv(kNonInteractiveVariable, "1", 1);
    ASSERT_TRUE(probe_->at_message.has_value()) << "no message was shown";
    const Moment& m = *probe_->at_message;

    EXPECT_TRUE(m.frame_exposed);
    EXPECT_GE(m.frames_presented, 1u);
    EXPECT_TRUE(m.ribbon);
    EXPECT_TRUE(m.status_bar);
    EXPECT_TRUE(m.output_pane);
    EXPECT_EQ(m.view_background_points, 5);
    // The device lines were written by bring-up and are in the list before any file loads.
    ASSERT_EQ(m.system_lines.size(), 8u);
    EXPECT_EQ(m.system_lines[1], u"Gpu Count : 1");

    EXPECT_TRUE(frame_place.contains(box_place.center())) << "message box at " << box_place.x() << ", " << box_place.y();
    EXPECT_TRUE(box_drawn);
}

TEST_F(FirstSecondsTest, AProgressWindowIsOnTheScreenDrawnAsSoonAsItIsOpened)
{
    // Started without a model; the window manager then maps the new window a moment after it is
    // shown, and the window waits for that before it paints, so that its first paint is seen.
    start_probed(dir_.write("cube.stl", stl_fixtures::binary_stl_bytes(stl_fixtures::unit_cube_facets())));
    const std::unique_ptr<ProgressSink> sink = app_->frame()->ui_services().begin_progress(ProgressKind::save, u"100,001 facets");
    ProgressWindow* window = visible_progress_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(is_viewable(*window));
    EXPECT_TRUE(shows_itself(*window));
    EXPECT_TRUE(on_screen(*app_->frame()).contains(on_screen(*window)));
}

} // namespace
