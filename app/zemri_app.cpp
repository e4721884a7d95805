/*
 * Builds the main frame with the view inside it and answers the view's requests as its ViewHost.
 * InitInstance creates the view, then the frame, points each at the other, stores the command-line
 * paths, puts the view window in a container inside the frame and shows the frame. ExitInstance
 * reverses that wiring: it clears the frame's pointers into the view, then destroys the view and
 * finally the frame. Every host method that uses the frame, the view window or the tooltip checks
 * that pointer for null first.
 */
#include "app/zemri_app.h"

#include "app/about_dialog.h"
#include "app/last_path.h"
#include "app/main_frame.h"
#include "app/output_list.h"
#include "app/output_wnd.h"
#include "app/path_parts.h"
#include "app/profile.h"
#include "app/view_actions_on_view.h"
#include "app/view_tip.h"
#include "app/view_window.h"
#include "platform/space_mouse.h"
#include "view/zemri_view.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <vector>

// A global object, so its destructor runs during static destruction after the event loop has
// ended.
CZemriApp the_app;

namespace {

// Creates the file an environment variable names, when it names one.
void create_mark_file(const char* variable)
{
    // If the variable is unset or empty, no file is made. Opening for writing creates the file, or
    // empties one that already exists. The file closes when it leaves scope, and a failed open is
    // ignored.
    const QByteArray mark = qgetenv(variable);
    if (!mark.isEmpty()) {
        QFile file(QString::fromLocal8Bit(mark));
        static_cast<void>(file.open(QIODevice::WriteOnly));
    }
}

} // namespace

CZemriApp::CZemriApp() = default;

// Reached at process end only when ExitInstance did not run (the fatal path ends the process from
// inside the event loop): the renderer is released, the windows are left to the process's end.
CZemriApp::~CZemriApp()
{
    // view_actions_ was constructed from *view_, so it is destroyed before the view. release()
    // hands back the frame without deleting it, so its widgets stay alive.
    view_actions_.reset();
    view_.reset();
    static_cast<void>(frame_.release());
}

void CZemriApp::keep_startup_paths(const QStringList& arguments)
{
    std::vector<std::u16string> texts;
    // Index 0 is skipped because it holds the program's own name, not a path.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        texts.push_back(arguments[i].toStdU16String());
    }
    const StartupPaths kept = collect_startup_paths(texts, QDir::currentPath().toStdU16String());
    // The copy below writes kept.paths from index 0 into the fixed array. It therefore relies on
    // kept.paths holding no more than kMaxStartupPaths entries.
    startup_path_count = static_cast<int32_t>(kept.paths.size());
    for (size_t i = 0; i < kept.paths.size(); ++i) {
        startup_paths[i] = kept.paths[i];
    }
    if (kept.dropped > 0) {
        std::fprintf(stderr, "zemri: %zu paths beyond the first %zu were not opened\n", kept.dropped,
                     kMaxStartupPaths);
    }
}

bool CZemriApp::InitInstance(const QStringList& arguments)
{
    // Qt has set the process locale from the environment; numbers are read and written in C.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName(QString::fromUtf8(kOrganisationName));
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationName));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kApplicationId));

    view_ = std::make_unique<CZemriView>();
    // Any nonzero integer turns the switch on. An unset or non-numeric value reads as 0.
    if (qEnvironmentVariableIntValue(kValidationVariable) != 0) {
        view_->debug_switch = 1;
    }
    frame_ = std::make_unique<CMainFrame>();
    // These pointers can be set only once the frame exists. They point into the frame's UI
    // services, which live as long as frame_.
    view_->ui = &frame_->ui_services();
    view_->model_set.ui = &frame_->ui_services();
    view_->host = this;

    // The paths are stored here so they are ready when the view's first paint reads them.
    keep_startup_paths(arguments);

    // The window is created without a parent. createWindowContainer takes ownership of it, and the
    // container is a child of the frame.
    view_window_ = new ViewWindow(view_.get());
    view_tip_ = new ViewTip(frame_.get());
    QWidget* container = QWidget::createWindowContainer(view_window_, frame_.get());
    container->setAcceptDrops(true);
    frame_->set_view_window(container, view_window_);
    frame_->set_view_tip(view_tip_);
    view_tip_->follow(frame_.get(), container);
    // View actions ask for a repaint through this callback, which calls invalidate to post an
    // update to the view window.
    view_actions_ = std::make_unique<ViewActionsOnView>(*view_, [this] { invalidate(); });
    frame_->view = view_.get();
    frame_->model_set = &view_->model_set;
    frame_->view_actions = view_actions_.get();
    frame_->section_settings = &view_->section;
    frame_->output_pane->set_model_set(&view_->model_set);
    frame_->set_about_handler([this] { OnAppAbout(); });
    // The ribbon's check marks and enabled states follow the view's own settings.
    frame_->set_command_settings_source([this] { return view_ ? command_settings_of(*view_) : CommandSettings{}; });
    // The store's repaint request after a load reaches the view's window as well as the frame.
    frame_->ui_services().set_repaint_handler([this] {
        frame_->update();
        invalidate();
    });
    view_window_->set_drop_handler([this](const std::vector<std::u16string>& paths) { frame_->drop_files(paths); });
    view_window_->set_painted_handler([this] { after_paint(); });

    frame_->show();
    // The view's first paint waits for the main window to be drawn around it.
    view_window_->paint_first_after(frame_->windowHandle());
    return true;
}

int CZemriApp::ExitInstance(int exit_code)
{
    // The renderer goes while its window still exists; then the windows.
    if (view_window_ != nullptr) {
        view_window_->detach_view();
    }
    if (frame_ != nullptr) {
        // These pointers are cleared before view_ is destroyed, so the frame and its output pane
        // do not keep pointers to a freed view or store.
        frame_->view = nullptr;
        frame_->model_set = nullptr;
        frame_->view_actions = nullptr;
        frame_->section_settings = nullptr;
        frame_->output_pane->set_model_set(nullptr);
    }
    // The view actions go before the view they were built from. Then the frame goes, which also
    // destroys the container and the view window it owns. The raw pointers are cleared afterwards
    // because their objects no longer exist.
    view_actions_.reset();
    view_.reset();
    frame_.reset();
    view_window_ = nullptr;
    view_tip_ = nullptr;
    return exit_code;
}

void CZemriApp::OnAppAbout()
{
    CAboutDlg about(frame_.get());
    // exec runs a nested event loop and returns only after the dialog is closed.
    about.exec();
}

void CZemriApp::after_paint()
{
    if (view_ == nullptr || frame_ == nullptr) {
        return;
    }
    // frames_presented stays 0 until the view has presented a frame, so earlier paints skip the
    // mark. The flag keeps the file from being created a second time.
    if (!first_frame_marked_ && view_->frames_presented > 0) {
        first_frame_marked_ = true;
        create_mark_file(kFirstFrameMarkVariable);
    }
}

int CZemriApp::profile_int(std::string_view entry, int fallback)
{
    // The entry is copied into a std::string because a string_view need not end in a null
    // character. Every entry is read from kSettingsSection.
    return ::profile_int(kSettingsSection, std::string(entry).c_str(), fallback);
}

std::u16string CZemriApp::profile_string(std::string_view entry)
{
    return ::profile_string(kSettingsSection, std::string(entry).c_str()).toStdU16String();
}

void CZemriApp::remember_folder_of(std::u16string_view model_path) { ::remember_folder_of(model_path); }

std::span<const std::u16string> CZemriApp::startup_model_paths()
{
    // Only the first startup_path_count entries are exposed; the rest of the array is left out.
    return std::span<const std::u16string>(startup_paths.data(), static_cast<size_t>(startup_path_count));
}

std::u16string CZemriApp::program_folder() { return QCoreApplication::applicationDirPath().toStdU16String(); }

bool CZemriApp::file_exists(std::u16string_view path)
{
    // isFile returns false both for directories and for paths that do not exist.
    return QFileInfo(QString::fromStdU16String(std::u16string(path))).isFile();
}

void CZemriApp::show_model_information()
{
    if (frame_ != nullptr) {
        frame_->output_pane->show_model_information();
    }
}

void CZemriApp::fill_section_combo()
{
    if (frame_ != nullptr) {
        frame_->fill_section_combo();
    }
}

void CZemriApp::set_section_combo_text()
{
    if (frame_ != nullptr) {
        frame_->set_section_combo_text();
    }
}

void CZemriApp::invalidate()
{
    if (view_window_ != nullptr) {
        view_window_->requestUpdate();
    }
}

void CZemriApp::show_system_information()
{
    if (frame_ != nullptr && view_ != nullptr) {
        // The view's lines are copied into the pane before the pane refills its list from them.
        frame_->output_pane->system_lines = view_->system_lines;
        frame_->output_pane->fill_system_list();
    }
}

void CZemriApp::draw_main_window_now()
{
    if (frame_ == nullptr) {
        return;
    }
    // What waits to be painted (the frame was painted whole when it was exposed) is painted and
    // handed to the X server now: the event loop will not run before the loading ends.
    QCoreApplication::sendPostedEvents(frame_.get(), QEvent::UpdateRequest);
    if (view_window_ != nullptr) {
        view_window_->flush_display();
    }
    // Unlike the first-frame mark, nothing here stops this file from being created again on a
    // later call.
    create_mark_file(kWindowDrawnMarkVariable);
}

void CZemriApp::capture_mouse()
{
    if (view_window_ != nullptr) {
        view_window_->setMouseGrabEnabled(true);
    }
}

void CZemriApp::release_mouse()
{
    if (view_window_ != nullptr) {
        view_window_->setMouseGrabEnabled(false);
    }
}

void CZemriApp::set_cursor_position(int32_t x, int32_t y)
{
    if (view_window_ == nullptr) {
        return;
    }
    // The view gives positions in device pixels, and dividing by the ratio converts them to
    // logical ones. For example, x = 300 at ratio 1.5 becomes 200. The cast truncates toward zero.
    const qreal ratio = view_window_->devicePixelRatio();
    const QPoint client(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
    QCursor::setPos(view_window_->screen(), view_window_->mapToGlobal(client));
}

void CZemriApp::hide_tooltip()
{
    if (view_tip_ != nullptr) {
        view_tip_->hide();
    }
}

void CZemriApp::select_model_line(int32_t line)
{
    if (frame_ != nullptr) {
        frame_->output_pane->model_list->select_row(line);
    }
}

bool CZemriApp::space_mouse_ctrl_held()
{
    // Each pointer is checked before the next one is used. With no frame or no keyboard, the key
    // reads as not held.
    return frame_ != nullptr && frame_->keyboard != nullptr && frame_->keyboard->is_key_down(frame_->right_key);
}

void CZemriApp::show_tooltip(int32_t x, int32_t y, std::u16string_view text)
{
    if (view_window_ == nullptr || view_tip_ == nullptr) {
        return;
    }
    // The same device-to-logical conversion as in set_cursor_position, then mapped to a screen
    // position for the tooltip.
    const qreal ratio = view_window_->devicePixelRatio();
    const QPoint client(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
    view_tip_->show_at(view_window_->mapToGlobal(client),
                       QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

std::u16string CZemriApp::file_name_of(std::u16string_view path) { return file_name_part(path); }

void CZemriApp::append_measurement_result()
{
    if (frame_ != nullptr && view_ != nullptr) {
        // The pane receives the view's current measure state, result and history. It is not called
        // once the view is gone.
        frame_->output_pane->append_measurement_result(view_->measure, view_->result, view_->history);
    }
}
