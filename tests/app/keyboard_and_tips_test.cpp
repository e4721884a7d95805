// The keyboard and the view's tool tip on the running program, driven by real X input with a
// window manager on the test's own display. The view has the keys from the start, after clicks on
// a ribbon tab and button, once the about box is closed (also before the window manager gave it
// the keyboard), and after Enter or Esc in the section position box, which takes typed text
// meanwhile; a list of the output pane takes them only from a click that acts on it. A quick click
// on a model, right after a ribbon command, shows its file name as a tip, and in draft mode the
// facet's angle, and the tip stays on the screen once the focus changes that the click sets off
// have arrived; a click on the tip reaches the view. The tip goes on a drag, a command, another
// program's window taking the focus, and when the main window is minimised or moved.
#include "view_clicks.h"
#include "x_input.h"
#include "x_screen.h"

#include "app/main_frame.h"
#include "app/output_list.h"
#include "app/output_wnd.h"
#include "app/ribbon_bar.h"
#include "app/ribbon_table.h"
#include "app/section_position_box.h"
#include "app/view_window.h"
#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The size the running program's main window is given (RunningProgram::start).
constexpr QSize kFrameSize(900, 700);

// The exit code the view ended the program with, -1 while it did not.
int ended_with = -1;
void record_end(int code) { ended_with = code; }

// Notes when a widget has had a mouse button released on it.
class ReleaseWatch : public QObject {
public:
    explicit ReleaseWatch(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~ReleaseWatch() override { widget_->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::MouseButtonRelease)
            released = true;
        return false;
    }

    bool released = false;

private:
    QWidget* widget_;
};

class KeyboardAndTips : public ClicksOnView {
protected:
    void SetUp() override
    {
        ClicksOnView::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const char* config = window_manager_config();
        if (config == nullptr) {
            window_manager_.start();
            return;
        }
        dir_.write("openbox.xml", config);
        window_manager_.start(dir_.file("openbox.xml").c_str());
    }

    // The window manager's settings, when a test needs others than its defaults.
    virtual const char* window_manager_config() { return nullptr; }

    void TearDown() override
    {
        ClicksOnView::TearDown();
        window_manager_.stop();
    }

    // Starts the program with a cube from 0 to 10 and waits until the window manager has
    // activated its main window at the size asked for, and the program has taken note of that
    // size: the places clicked are worked out from it.
    void start_with_cube()
    {
        ASSERT_NO_FATAL_FAILURE(start_with({stl_fixtures::box_facets(glm::vec3(10.0f))}));
        ASSERT_TRUE(wait_until([&] {
            const QSize size = window()->device_size();
            return frame().isActiveWindow() && x_size(frame()) == frame().size() && frame().size() == kFrameSize &&
                   view().nav.window_width == size.width() && view().nav.window_height == size.height();
        })) << "the main window was not activated at its size";
    }

    xcb_window_t view_window_id() { return static_cast<xcb_window_t>(window()->winId()); }

    // Where the screen shows a point of the cube.
    QPoint on_screen_of(const glm::vec3& p)
    {
        const glm::ivec2 pixel = pixel_of(p);
        const qreal ratio = window()->devicePixelRatio();
        return screen_origin(view_window_id()) + QPoint(int(pixel.x / ratio), int(pixel.y / ratio));
    }

    // A quick click on a ribbon tab, by its caption; returns once the tab bar has had the click
    // and the tab is shown.
    void click_tab(const char* caption)
    {
        QTabBar* bar = frame().ribbon_bar->tabs()->tabBar();
        int index = 0;
        while (index < bar->count() && bar->tabText(index) != QString::fromUtf8(caption))
            ++index;
        ASSERT_LT(index, bar->count()) << caption;
        ReleaseWatch watch(bar);
        x_input::click_at(on_screen(*bar).topLeft() + bar->tabRect(index).center());
        ASSERT_TRUE(wait_until([&] { return watch.released && bar->currentIndex() == index; })) << "tab " << caption;
    }

    // A quick click on the button of a ribbon command; returns once its command has acted.
    void click_button(int32_t id, const std::function<bool()>& acted)
    {
        QToolButton* button = nullptr;
        for (QObject* object : frame().ribbon_bar->action(id)->associatedObjects())
            if (auto* tool = qobject_cast<QToolButton*>(object); tool != nullptr && tool->isVisible())
                button = tool;
        ASSERT_NE(button, nullptr) << "no button shows command " << id;
        x_input::click_at(on_screen(*button).center());
        ASSERT_TRUE(wait_until(acted)) << "command " << id << " did not act";
    }

    // The program has taken note of every change of the keyboard's X focus made so far.
    bool focus_settled()
    {
        const QWindow* focus = QGuiApplication::focusWindow();
        return focus != nullptr && x_input::focus_window() == static_cast<xcb_window_t>(focus->winId());
    }

    // The key 6 turns the view (with or without models).
    ::testing::AssertionResult a_key_turns_the_view()
    {
        const glm::mat4 before = view().nav.camera.view;
        x_input::tap('6');
        if (!wait_until([&] { return view().nav.camera.view != before; }))
            return ::testing::AssertionFailure()
                   << "the key did not reach the view; the keyboard is with "
                   << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no widget");
        return ::testing::AssertionSuccess();
    }

    // A quick click on a line of a list of the output pane; returns once the list has had it.
    void click_line(QListWidget* list, int row)
    {
        ReleaseWatch watch(list->viewport());
        x_input::click_at(on_screen(*list->viewport()).topLeft() + list->visualItemRect(list->item(row)).center());
        ASSERT_TRUE(wait_until([&] { return watch.released; })) << "the click did not reach the list";
    }

    // The tool-tip window the program shows, or null (whether the X server shows it is checked apart).
    QLabel* shown_tip()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* label = qobject_cast<QLabel*>(widget);
                label != nullptr && label->windowType() == Qt::ToolTip && label->isVisible())
                return label;
        return nullptr;
    }

    // A quick click on the cube's top face; returns the tip that is shown once the click has been
    // handled and the program has seen the focus changes it set off, or null.
    QLabel* tip_after_quick_click_on_top()
    {
        x_input::click_at(on_screen_of({5.0f, 5.0f, 10.0f}));
        // The window manager and the view move the keyboard's focus at the press, and the tip
        // shows at the release.
        QLabel* tip = nullptr;
        wait_until([&] {
            tip = shown_tip();
            return tip != nullptr && view().input.button_down == 0 && focus_settled();
        });
        if (tip != nullptr) {
            EXPECT_TRUE(wait_until([&] { return is_viewable(*tip) && shows_itself(*tip); }))
                << "the tip is not on the screen";
            // Qt takes a focus-out for a deactivation only when no focus-in follows within 400 ms.
            wait_until([] { return false; }, 600);
            EXPECT_TRUE(is_viewable(*tip)) << "the tip went once the click's focus changes had arrived";
        }
        return tip;
    }

    Openbox window_manager_;
};

TEST_F(KeyboardAndTips, TheKeysActOnTheViewFromTheStartAndAfterClicksOnARibbonTabAndButton)
{
    ASSERT_NO_FATAL_FAILURE(start_with_cube());
    EXPECT_TRUE(a_key_turns_the_view()) << "at start-up";

    ASSERT_NO_FATAL_FAILURE(click_tab("外形表示"));
    EXPECT_TRUE(a_key_turns_the_view()) << "after a click on a tab";

    ASSERT_NO_FATAL_FAILURE(click_tab("ホーム"));
    ASSERT_NO_FATAL_FAILURE(click_button(ID_VIEW_COORDINATE, [&] { return view().display.show_coordinate == 0; }));
    EXPECT_TRUE(a_key_turns_the_view()) << "after a click on a button";
}

// When the about box is closed: once the X server has given it the keyboard, as a person closes a
// box they see, or before the window manager gives it the keyboard (a quick key on a busy
// machine). Qt makes the box active itself as it asks the window manager to activate it; a box
// closed before the window manager did so never had the X focus, which stays on the main window,
// and the main window hears no focus-in. The window manager is held still from the box's mapping
// until it is closed, and does not give new dialogs the focus of its own accord.
struct AboutCloseCase {
    const char* name;
    bool before_the_window_manager;
};

// Notes when the X server maps a window.
class MapWatch : public QAbstractNativeEventFilter {
public:
    explicit MapWatch(std::function<void(xcb_window_t)> mapped) : mapped_(std::move(mapped))
    {
        qApp->installNativeEventFilter(this);
    }
    ~MapWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            mapped_(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window);
        return false;
    }

private:
    std::function<void(xcb_window_t)> mapped_;
};

class AboutBoxClosed : public KeyboardAndTips, public ::testing::WithParamInterface<AboutCloseCase> {
protected:
    const char* window_manager_config() override
    {
        if (!GetParam().before_the_window_manager)
            return nullptr;
        return R"(<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications><application type="dialog"><focus>no</focus></application></applications>
</openbox_config>
)";
    }
};

TEST_P(AboutBoxClosed, TheMainWindowIsActiveAgainAndTheKeysActOnTheView)
{
    const AboutCloseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start_with_cube());
    const auto shown_box = [] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return box != nullptr && box->isVisible() ? box : nullptr;
    };
    MapWatch hold_still([&](xcb_window_t window) {
        if (c.before_the_window_manager && shown_box() != nullptr && window == x_window_of(*shown_box()))
            window_manager_.pause();
    });
    bool closed = false;
    bool box_had_the_keyboard = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QDialog* box = shown_box();
        if (closed || box == nullptr || !box->isActiveWindow())
            return;
        box_had_the_keyboard = x_input::focus_window() == x_window_of(*box);
        if (!c.before_the_window_manager && !box_had_the_keyboard)
            return;
        closed = true;
        box->reject();
        window_manager_.resume();
    });
    closer.start(10);
    ASSERT_NO_FATAL_FAILURE(
        click_button(ID_APP_ABOUT, [&] { return closed && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(box_had_the_keyboard, !c.before_the_window_manager);
    ASSERT_TRUE(wait_until([&] { return frame().isActiveWindow(); })) << "the main window was not activated again";
    EXPECT_TRUE(a_key_turns_the_view());
}

INSTANTIATE_TEST_SUITE_P(Closes, AboutBoxClosed,
                         ::testing::Values(AboutCloseCase{"OnceItHasTheKeyboard", false},
                                           AboutCloseCase{"BeforeTheWindowManagerGivesItTheKeyboard", true}),
                         [](const ::testing::TestParamInfo<AboutCloseCase>& info) { return std::string(info.param.name); });

TEST_F(KeyboardAndTips, AListOfTheOutputPaneTakesTheKeysOnlyFromAClickThatActsOnIt)
{
    ASSERT_NO_FATAL_FAILURE(start_with_cube());
    COutputList* list = frame().output_pane->model_list;
    ASSERT_NO_FATAL_FAILURE(click_line(list, 0));
    EXPECT_TRUE(list->hasFocus()) << "a click on a line takes the keyboard";
    x_input::tap(x_input::kDown);
    EXPECT_TRUE(wait_until([&] { return list->currentRow() == 1; })) << "Down moves to the next line";

    // A click elsewhere gives the keys back to the view; with no model a click on the list is lost.
    ASSERT_NO_FATAL_FAILURE(click_button(ID_VIEW_CLEAR, [&] { return view().model_set.model_count == 0; }));
    EXPECT_TRUE(a_key_turns_the_view()) << "after the clear command";
    list->addItem(QStringLiteral("a line left behind"));
    ASSERT_NO_FATAL_FAILURE(click_line(list, 0));
    EXPECT_FALSE(list->hasFocus()) << "a click on the list with no model is lost";
    EXPECT_TRUE(a_key_turns_the_view()) << "after a click on the list with no model";
    EXPECT_EQ(list->currentRow(), -1);
}

// A ribbon command, then a quick click on the cube's top face, and the tip that click shows.
struct TipCase {
    const char* name;
    const char* tab;
    int32_t command;
    bool (*acted)(const CZemriView&);
    bool (*picked)(const CZemriView&);
    const char* text;
};

const TipCase kTipCases[] = {
    {"FileName", "外形表示", ID_VIEW_BOUNDING_ALL, [](const CZemriView& v) { return v.display.bounding_mode == 1; },
     [](const CZemriView& v) { return v.model_set.selected_model == 0; }, "model0.stl"},
    // The top face stands square to Z.
    {"DraftAngle", "勾配", ID_DRAFT_Z, [](const CZemriView& v) { return v.draft.draft_axis == 3; },
     [](const CZemriView& v) { return v.model_set.draft_pick_model == 0; }, "90.00°"},
};

class QuickClickTips : public KeyboardAndTips, public ::testing::WithParamInterface<TipCase> {};

TEST_P(QuickClickTips, RightAfterARibbonCommandShowTheirTipOnTheScreen)
{
    const TipCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start_with_cube());
    ASSERT_NO_FATAL_FAILURE(click_tab(c.tab));
    ASSERT_NO_FATAL_FAILURE(click_button(c.command, [&] { return c.acted(view()); }));

    QLabel* tip = tip_after_quick_click_on_top();
    EXPECT_TRUE(c.picked(view()));
    ASSERT_NE(tip, nullptr) << "no tip is shown";
    EXPECT_EQ(tip->text(), QString::fromUtf8(c.text));

    // The tip takes no input: a click on it is a click on the view beneath, which picks again.
    const uint64_t frames = view().frames_presented;
    x_input::click_at(on_screen(*tip).center());
    EXPECT_TRUE(wait_until([&] { return view().frames_presented > frames; }))
        << "a click on the tip did not reach the view";
}

INSTANTIATE_TEST_SUITE_P(Picks, QuickClickTips, ::testing::ValuesIn(kTipCases),
                         [](const ::testing::TestParamInfo<TipCase>& info) { return std::string(info.param.name); });

// What takes the tip of a quick click away: the tip names what stands under it in the active main
// window, and goes once that no longer holds.
class TipGoes;
struct TipGoesCase {
    const char* name;
    void (TipGoes::*act)();
};

class TipGoes : public KeyboardAndTips, public ::testing::WithParamInterface<TipGoesCase> {
public:
    // A left drag across the cube's top face.
    void drag()
    {
        const QPoint from = on_screen_of({5.0f, 5.0f, 10.0f});
        x_input::fake(XCB_MOTION_NOTIFY, 0, from);
        x_input::fake(XCB_BUTTON_PRESS, 1);
        for (int step = 1; step <= 4; ++step)
            x_input::fake(XCB_MOTION_NOTIFY, 0, from + QPoint(8 * step, 0));
        x_input::fake(XCB_BUTTON_RELEASE, 1);
        xcb_flush(x11());
    }

    void clear_command()
    {
        ASSERT_NO_FATAL_FAILURE(click_tab("ホーム"));
        ASSERT_TRUE(tip_shown()) << "a click on a tab leaves the tip";
        ASSERT_NO_FATAL_FAILURE(click_button(ID_VIEW_CLEAR, [&] { return view().model_set.model_count == 0; }));
    }

    // A window of another program, beside the main window, is activated as a task bar does it.
    void another_program_takes_the_focus()
    {
        other_ = xcb_generate_id(x11());
        xcb_create_window(x11(), XCB_COPY_FROM_PARENT, other_, root_window(), 1100, 100, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        // WM_NORMAL_HINTS: the place and size asked for by the user, so that it stays beside.
        const uint32_t hints[18] = {1 | 2, 1100, 100, 300, 200};
        xcb_change_property(x11(), XCB_PROP_MODE_REPLACE, other_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                            32, 18, hints);
        xcb_map_window(x11(), other_);
        xcb_flush(x11());
        ASSERT_TRUE(wait_until([&] { return is_viewable(other_); })) << "the window manager did not map it";
        xcb_client_message_event_t activate{};
        activate.response_type = XCB_CLIENT_MESSAGE;
        activate.format = 32;
        activate.window = other_;
        activate.type = atom("_NET_ACTIVE_WINDOW");
        activate.data.data32[0] = 2; // asked for by a pager or task bar
        xcb_send_event(x11(), 0, root_window(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&activate));
        xcb_flush(x11());
        ASSERT_TRUE(wait_until([&] { return x_input::focus_window() == other_; })) << "it did not take the focus";
    }

    void minimise() { frame().showMinimized(); }

    void move_main_window()
    {
        const QPoint before = screen_origin(x_window_of(frame()));
        frame().move(frame().pos() + QPoint(60, 40));
        ASSERT_TRUE(wait_until([&] { return screen_origin(x_window_of(frame())) != before; }))
            << "the window manager did not move it";
    }

    bool tip_shown() { return tip_ != nullptr && tip_->isVisible() && is_viewable(*tip_); }

    void TearDown() override
    {
        if (other_ != XCB_WINDOW_NONE) {
            xcb_destroy_window(x11(), other_);
            xcb_flush(x11());
        }
        KeyboardAndTips::TearDown();
    }

    QLabel* tip_ = nullptr;
    xcb_window_t other_ = XCB_WINDOW_NONE;
};

TEST_P(TipGoes, FromTheScreen)
{
    const TipGoesCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start_with_cube());
    tip_ = tip_after_quick_click_on_top();
    ASSERT_NE(tip_, nullptr) << "no tip is shown";
    const xcb_window_t tip_window = x_window_of(*tip_);

    ASSERT_NO_FATAL_FAILURE((this->*c.act)());
    EXPECT_TRUE(wait_until([&] { return !tip_->isVisible() && !is_viewable(tip_window); }))
        << "the tip stays on the screen";
}

const TipGoesCase kTipGoesCases[] = {
    {"OnADrag", &TipGoes::drag},
    {"OnTheClearCommand", &TipGoes::clear_command},
    {"WhenAnotherProgramTakesTheFocus", &TipGoes::another_program_takes_the_focus},
    {"WhenTheMainWindowIsMinimised", &TipGoes::minimise},
    {"WhenTheMainWindowIsMoved", &TipGoes::move_main_window},
};

INSTANTIATE_TEST_SUITE_P(Tips, TipGoes, ::testing::ValuesIn(kTipGoesCases),
                         [](const ::testing::TestParamInfo<TipGoesCase>& info) { return std::string(info.param.name); });

// A quick click into the view of a main window that another program's window had the focus from:
// the activation it sets off leaves the tip standing.
TEST_F(TipGoes, ButAQuickClickIntoTheViewOfTheInactiveMainWindowShowsItAgain)
{
    ASSERT_NO_FATAL_FAILURE(start_with_cube());
    ASSERT_NO_FATAL_FAILURE(another_program_takes_the_focus());
    ASSERT_TRUE(wait_until([&] { return !frame().isActiveWindow(); })) << "the main window stays active";
    tip_ = tip_after_quick_click_on_top();
    ASSERT_NE(tip_, nullptr) << "no tip is shown";
    EXPECT_TRUE(frame().isActiveWindow());
    EXPECT_TRUE(tip_shown());
}

TEST_F(KeyboardAndTips, ThePositionBoxTakesTypedTextUntilEnterOrEscThenTheViewHasTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(start_with_cube());
    ASSERT_NO_FATAL_FAILURE(click_tab("断面＆計測"));
    ASSERT_NO_FATAL_FAILURE(click_button(ID_SECTION_XY, [&] { return view().section.section_plane == 1; }));
    QLineEdit* box = frame().ribbon_bar->section_combo()->lineEdit();
    view().exit_process = record_end;
    ended_with = -1;

    // Typed and confirmed with Enter: the plane moves there and the keys are the view's again.
    x_input::click_at(on_screen(*box).center());
    ASSERT_TRUE(wait_until([&] { return box->hasFocus(); })) << "the box did not take the keyboard";
    x_input::tap('a', {x_input::kControl});
    x_input::type("3.5");
    x_input::tap(x_input::kReturn);
    EXPECT_TRUE(wait_until([&] { return view().section.section_position == 3.5f; }));
    EXPECT_TRUE(a_key_turns_the_view()) << "after Enter in the box";

    // Typed and left with Esc: nothing moves, the box shows the position again, the program goes
    // on, and the keys are the view's.
    const QString position_text = QString::fromStdString(format_position_value(3.5f));
    EXPECT_EQ(box->text(), position_text);
    x_input::click_at(on_screen(*box).center());
    ASSERT_TRUE(wait_until([&] { return box->hasFocus(); }));
    x_input::tap('a', {x_input::kControl});
    x_input::type("7");
    ASSERT_TRUE(wait_until([&] { return box->text() == QStringLiteral("7"); })) << "the typed text";
    x_input::tap(x_input::kEscape);
    EXPECT_TRUE(a_key_turns_the_view()) << "after Esc in the box";
    EXPECT_EQ(box->text(), position_text) << "Esc puts the position's text back";
    EXPECT_EQ(ended_with, -1) << "Esc in the box reached the view, which ends the program";
    EXPECT_EQ(view().section.section_position, 3.5f);

    // Typed, then a click on the tab that holds the box, which stays shown: the keys are the
    // view's again.
    x_input::click_at(on_screen(*box).center());
    ASSERT_TRUE(wait_until([&] { return box->hasFocus(); }));
    x_input::type("9");
    ASSERT_NO_FATAL_FAILURE(click_tab("断面＆計測"));
    EXPECT_TRUE(a_key_turns_the_view()) << "after a click on a tab";
    EXPECT_EQ(view().section.section_position, 3.5f);
}

} // namespace
