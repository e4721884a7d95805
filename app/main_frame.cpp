/*
 * Builds the main window and sends every ribbon command through one table. kHandlers maps a
 * command id to a member handler and its name. run_command finds the row, runs the handler under
 * run_guarded, refreshes the ribbon's check and enable states, and gives the keyboard back to the
 * view. The ribbon states are also refreshed whenever the event loop is about to block. They come
 * from the settings source, or without one from the store's selection. Focus and X activation are
 * steered so that keys reach the embedded view window, and dropped local files go through the same
 * guarded path as commands.
 */
#include "app/main_frame.h"

#include "app/apply_visual_style.h"
#include "app/guarded_call.h"
#include "app/profile.h"
#include "app/qt_file_dialog_provider.h"
#include "app/ribbon_bar.h"
#include "app/ribbon_icons.h"
#include "app/ribbon_table.h"
#include "app/view_actions.h"
#include "app/visual_style.h"
#include "app/x_server.h"
#include "model/model_set.h"
#include "platform/space_mouse.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include <array>

namespace {

// Size of the frame when it first opens.
constexpr QSize kInitialSize(1280, 800);

using Handler = void (CMainFrame::*)();

// One row of the dispatch table. name is the handler's member name as text; it appears in failure
// reports and is what command_handler_of returns.
struct CommandHandler {
    int32_t id;
    const char* name;
    Handler handler;
};

// Stringizing member keeps each row's name equal to the handler the row points at.
#define ZEMRI_HANDLER(id, member) CommandHandler{id, #member, &CMainFrame::member}

// find_handler searches this table in order, so for a given id the first row wins.
const std::array kHandlers = {
    ZEMRI_HANDLER(ID_APP_EXIT, OnAppExit),
    ZEMRI_HANDLER(ID_APP_ABOUT, OnAppAbout),
    ZEMRI_HANDLER(ID_FILE_OPEN_STL, OnFileOpenStl),
    ZEMRI_HANDLER(ID_FILE_SAVE_STL, OnFileSaveStl),
    ZEMRI_HANDLER(ID_FILE_SAVE_STL_ASCII, OnFileSaveStlAscii),
    ZEMRI_HANDLER(ID_FILE_SAVE_STL_BINARY, OnFileSaveStlBinary),
    ZEMRI_HANDLER(ID_FILE_SAVE_IGES, OnFileSaveIges),
    ZEMRI_HANDLER(ID_VIEW_CLEAR, OnViewClear),
    ZEMRI_HANDLER(ID_VIEW_FIT, OnViewFit),
    ZEMRI_HANDLER(ID_VIEW_COORDINATE, OnViewCoordinate),
    ZEMRI_HANDLER(ID_VIEW_ORIGIN, OnViewOrigin),
    ZEMRI_HANDLER(ID_VIEW_WIREFRAME, OnViewWireframe),
    ZEMRI_HANDLER(ID_VIEW_HLR, OnViewHlr),
    ZEMRI_HANDLER(ID_VIEW_SHADING, OnViewShading),
    ZEMRI_HANDLER(ID_VIEW_SHADING_WIRE, OnViewShadingWire),
    ZEMRI_HANDLER(ID_VIEW_BOUNDING_ALL, OnViewBoundingAll),
    ZEMRI_HANDLER(ID_VIEW_BOUNDING_SEL, OnViewBoundingSel),
    ZEMRI_HANDLER(ID_VIEW_BOUNDING_EACH, OnViewBoundingEach),
    ZEMRI_HANDLER(ID_VIEW_DIMENSION_ENABLE, OnViewDimensionEnable),
    ZEMRI_HANDLER(ID_VIEW_DIMENSION_ALL, OnViewDimensionAll),
    ZEMRI_HANDLER(ID_VIEW_DIMENSION_SEL, OnViewDimensionSel),
    ZEMRI_HANDLER(ID_VIEW_DIMENSION_EACH, OnViewDimensionEach),
    ZEMRI_HANDLER(ID_VIEW_DIMENSION_FIX, OnViewDimensionFix),
    ZEMRI_HANDLER(ID_SETTING_HEIGHT_DIRECTION_X, OnSettingHeightDirectionX),
    ZEMRI_HANDLER(ID_SETTING_HEIGHT_DIRECTION_Y, OnSettingHeightDirectionY),
    ZEMRI_HANDLER(ID_SETTING_HEIGHT_DIRECTION_Z, OnSettingHeightDirectionZ),
    ZEMRI_HANDLER(ID_SECTION_XY, OnSectionXy),
    ZEMRI_HANDLER(ID_SECTION_YZ, OnSectionYz),
    ZEMRI_HANDLER(ID_SECTION_ZX, OnSectionZx),
    ZEMRI_HANDLER(ID_SECTION_INVERSE, OnSectionInverse),
    ZEMRI_HANDLER(ID_SECTION_COMBO, OnSectionCombo),
    ZEMRI_HANDLER(ID_MEASURE_POINT, OnMeasurePoint),
    ZEMRI_HANDLER(ID_MEASURE_DISTANCE_A, OnMeasureDistanceA),
    ZEMRI_HANDLER(ID_MEASURE_DISTANCE_B, OnMeasureDistanceB),
    ZEMRI_HANDLER(ID_MEASURE_DISTANCE_C, OnMeasureDistanceC),
    ZEMRI_HANDLER(ID_MEASURE_RADIUS, OnMeasureRadius),
    ZEMRI_HANDLER(ID_MEASURE_DIAMETER, OnMeasureDiameter),
    ZEMRI_HANDLER(ID_MEASURE_ANGLE_A, OnMeasureAngleA),
    ZEMRI_HANDLER(ID_MEASURE_ANGLE_B, OnMeasureAngleB),
    ZEMRI_HANDLER(ID_MEASURE_ANGLE_C, OnMeasureAngleC),
    ZEMRI_HANDLER(ID_DRAFT_X, OnDraftX),
    ZEMRI_HANDLER(ID_DRAFT_Y, OnDraftY),
    ZEMRI_HANDLER(ID_DRAFT_Z, OnDraftZ),
    ZEMRI_HANDLER(ID_DRAFT_INVERSE, OnDraftInverse),
    ZEMRI_HANDLER(ID_SETTING_BACKFACE_HIDDEN, OnSettingBackfaceHidden),
    ZEMRI_HANDLER(ID_SETTING_BACKFACE_MODEL, OnSettingBackfaceModel),
    ZEMRI_HANDLER(ID_SETTING_BACKFACE_RED, OnSettingBackfaceRed),
    ZEMRI_HANDLER(ID_SETTING_MOUSE_CENTER_A, OnSettingMouseCenterA),
    ZEMRI_HANDLER(ID_SETTING_MOUSE_CENTER_B, OnSettingMouseCenterB),
    ZEMRI_HANDLER(ID_SETTING_MOUSE_WHEEL_A, OnSettingMouseWheelA),
    ZEMRI_HANDLER(ID_SETTING_MOUSE_WHEEL_B, OnSettingMouseWheelB),
};

#undef ZEMRI_HANDLER

const CommandHandler* find_handler(int32_t id)
{
    for (const CommandHandler& entry : kHandlers)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// The local files among the dropped URLs, in drop order.
std::vector<std::u16string> local_paths(const QMimeData* data)
{
    std::vector<std::u16string> paths;
    // A drag without MIME data yields no paths, so the frame refuses it.
    if (data == nullptr)
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdU16String());
    return paths;
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), ui_services_(this)
{
    // The look is read from the profile here but applied only after all widgets exist, by
    // OnApplicationLook, which also writes it back.
    app_look = profile_int(kWorkspaceSection, kApplicationLookEntry, kDefaultApplicationLook);
    setWindowTitle(QString::fromUtf8(kFrameTitle));
    setWindowIcon(application_button_image());
    setAcceptDrops(true);
    resize(kInitialSize);
    // Null selects the frame's own Qt dialog provider, so file_dialogs() has a provider from the
    // start.
    set_file_dialogs(nullptr);

    create_ribbon();
    create_status_bar();
    create_output_pane();
    create_view_placeholder();
    OnApplicationLook(app_look);

    // aboutToBlock fires each time the event loop runs out of work; that is the idle moment at
    // which the ribbon's states are refreshed. The connection is kept so the destructor can cut
    // it.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        idle_connection_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { update_command_ui(); });
    init_3d_mouse();
}

CMainFrame::~CMainFrame()
{
    // Cut first, so that no idle refresh reaches a frame that is being destroyed.
    disconnect(idle_connection_);
    uninit_3d_mouse();
}

void CMainFrame::create_ribbon()
{
    ribbon_bar = new RibbonBar(this);
    setMenuWidget(ribbon_bar);
    // Every ribbon command goes through run_command, and so through the handler table and the
    // failure guard.
    connect(ribbon_bar, &RibbonBar::command, this, [this](int id) { run_command(id); });
    connect(ribbon_bar, &RibbonBar::keyboard_done, this, &CMainFrame::give_view_the_keyboard);
}

void CMainFrame::create_status_bar()
{
    status_bar = new QStatusBar(this);
    setStatusBar(status_bar);
    status_text = QString::fromUtf8(kStatusHint);
    status_pane = new QLabel(status_text, status_bar);
    status_pane->setObjectName(QStringLiteral("status_pane"));
    status_bar->addWidget(status_pane, 1);
}

void CMainFrame::create_output_pane()
{
    output_pane = new COutputWnd(this);
    output_pane->setWindowIcon(output_pane_image());
    output_pane->set_ui(&ui_services_);
    // Picking a model in the output pane rebuilds the view for the new selection; the index passed
    // in is not used here.
    output_pane->set_model_selected_handler([this](int32_t) { rebuild_for_selected_model(); });
    addDockWidget(Qt::BottomDockWidgetArea, output_pane);
}

void CMainFrame::create_view_placeholder()
{
    auto* placeholder = new QWidget(this);
    placeholder->setObjectName(QStringLiteral("view_placeholder"));
    // Holds the central area until set_view_window puts the view's container there.
    placeholder->setMinimumSize(200, 150);
    setCentralWidget(placeholder);
}

void CMainFrame::set_view_window(QWidget* container, QWindow* view_window)
{
    if (container == nullptr)
        return;
    setCentralWidget(container);
    // As the focus proxy, the container takes the keyboard whenever the frame itself is given
    // focus.
    setFocusProxy(container);
    // The one widget of the frame that takes the keyboard when the frame is activated.
    container->setFocusPolicy(Qt::StrongFocus);
    container->setFocus();
    view_window_ = view_window;
}

bool CMainFrame::view_has_the_keyboard() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Having no focus widget at all also counts as the view's, so keys that arrive at the frame
    // then go to the view window.
    return focus == nullptr || focus == centralWidget();
}

void CMainFrame::give_view_the_keyboard()
{
    if (view_has_the_keyboard())
        return;
    // focus is non-null here, because view_has_the_keyboard returned false. Only a widget inside
    // this frame loses focus; focus in another top-level window, such as a dialog, is left alone.
    if (QWidget* focus = QApplication::focusWidget(); focus->window() == this)
        focus->clearFocus();
}

void CMainFrame::keyPressEvent(QKeyEvent* event)
{
    // The keyboard's focus window may be the frame's own after a click on one of its widgets that
    // take no keyboard (the window manager or Qt activates the frame's window at every click):
    // its keys still belong to the view.
    if (view_window_ != nullptr && view_has_the_keyboard()) {
        // Forwarded to the view's QWindow, so the frame's own widgets never handle these keys.
        QCoreApplication::sendEvent(view_window_, event);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CMainFrame::set_file_dialogs(FileDialogProvider* dialogs)
{
    if (dialogs != nullptr) {
        file_dialogs_ = dialogs;
        return;
    }
    // The own provider is made once and kept even while another provider is set, so passing null
    // later returns to it.
    if (!own_file_dialogs_)
        own_file_dialogs_ = std::make_unique<QtFileDialogProvider>(this);
    file_dialogs_ = own_file_dialogs_.get();
}

// Never null after the constructor, because set_file_dialogs always stores either the given
// provider or the frame's own.
FileDialogProvider& CMainFrame::file_dialogs() { return *file_dialogs_; }

void CMainFrame::set_command_settings_source(std::function<CommandSettings()> source)
{
    command_settings_source_ = std::move(source);
    // Refreshed at once so the ribbon shows the new source's values without waiting for an idle
    // moment.
    update_command_ui();
}

void CMainFrame::update_command_ui()
{
    CommandSettings settings;
    if (command_settings_source_) {
        // Runs at every idle moment: a failing source leaves the start values, without a message.
        try {
            settings = command_settings_source_();
        } catch (...) {
            settings = CommandSettings{};
        }
    } else if (model_set != nullptr)
        settings.selected_model = model_set->selected_model;
    ribbon_bar->apply_command_ui(settings);
}

void CMainFrame::run_command(int32_t id)
{
    const CommandHandler* entry = find_handler(id);
    // Ids with no row in the table are ignored without a message.
    if (entry == nullptr)
        return;
    hide_view_tip();
    // A throwing handler is reported, and the steps below still run, so the ribbon, focus and
    // activation are restored after a failure too.
    run_guarded(ui_services_, entry->name, [&] { (this->*(entry->handler))(); });
    update_command_ui();
    give_view_the_keyboard();
    take_back_the_activation();
}

void CMainFrame::hide_view_tip()
{
    if (view_tip_ != nullptr)
        view_tip_->hide();
}

// A dialog closed before the window manager gave it the keyboard leaves the X focus where it was,
// on the main window, which then hears no focus-in: Qt made the dialog active when it showed it,
// and after it closed believes no window of the program active. The view's window takes the
// focus, so that the program hears of it.
void CMainFrame::take_back_the_activation()
{
    // Nothing is done while some window of the program is already active, or while the frame is
    // hidden or minimized.
    if (view_window_ == nullptr || !isVisible() || isMinimized() || QGuiApplication::focusWindow() != nullptr)
        return;
    // Only when the X focus lies within the frame's own window, which is the case a dialog that
    // closed too early leaves behind.
    if (x_focus_is_within(winId()))
        view_window_->requestActivate();
}

bool CMainFrame::has_command_handler(int32_t id) { return find_handler(id) != nullptr; }

std::string CMainFrame::command_handler_of(int32_t id)
{
    const CommandHandler* entry = find_handler(id);
    // An unknown id gives an empty name.
    return entry ? entry->name : "";
}

void CMainFrame::drop_files(const std::vector<std::u16string>& paths)
{
    hide_view_tip();
    // A drop can arrive while another application is active, so the frame asks for activation
    // before the files are loaded.
    activateWindow();
    run_guarded(ui_services_, "OnDropFiles", [&] { OnDropFiles(paths); });
    update_command_ui();
    take_back_the_activation();
}

void CMainFrame::rebuild_for_selected_model()
{
    if (view_actions != nullptr)
        view_actions->rebuild_for_selection();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry a local file are accepted; any other drag is not accepted and so
    // cannot be dropped here.
    if (!local_paths(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const std::vector<std::u16string> paths = local_paths(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    drop_files(paths);
}

void CMainFrame::OnApplicationLook(int32_t id)
{
    // The wait cursor covers the style and palette switch; it is restored after the profile write.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    app_look = id;
    apply_visual_style(id);
    update();
    // Stored so that the next start reads this look back in the constructor.
    write_profile_int(kWorkspaceSection, kApplicationLookEntry, id);
    QApplication::restoreOverrideCursor();
}

// ---- application commands ----

void CMainFrame::OnAppExit() { close(); }

// The about box belongs to the application object.
void CMainFrame::OnAppAbout()
{
    // When no about handler has been set, the command does nothing.
    if (about_handler_)
        about_handler_();
}

// The file commands are in file_commands.cpp.

// The display, box, dimension and height commands are in display_commands.cpp.

// The section commands are in section_commands.cpp.

// The measure, draft, back-face and mouse-direction commands are in mode_commands.cpp.
