// The application object: keeps the model paths named on the command line, creates the main frame
// with the view in its middle, shows it, and at the end releases the renderer before the windows
// go. It is also the view's host: settings, start-up paths and the model list.
//
// No document commands exist: nothing but the save commands ever writes a model file.
#pragma once

#include "app/startup_paths.h"
#include "view/view_host.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CMainFrame;
class CZemriView;
class ViewActionsOnView;
class ViewTip;
class ViewWindow;

// Environment variable that turns the view's debug switch on (trace, validation layer and messenger).
inline constexpr const char* kValidationVariable = "ZEMRI_VALIDATION";
// Environment variable naming a file the program creates once its first paint has ended, the
// start-up models loaded and drawn, so that a script can wait for it (a screenshot, a start-up time).
inline constexpr const char* kFirstFrameMarkVariable = "ZEMRI_FIRST_FRAME_MARK";
// Environment variable naming a file the program creates once its main window is drawn whole, the
// empty view within it, before any start-up model loads (a start-up time).
inline constexpr const char* kWindowDrawnMarkVariable = "ZEMRI_WINDOW_DRAWN_MARK";
// The taskbar identity of the program.
inline constexpr const char* kApplicationId = "Kavel_Software.Zemri_V2.v2";

class CZemriApp : public ViewHost {
public:
    CZemriApp();
    ~CZemriApp() override;

    // Start-up, once the Qt application exists; false ends the program at once. arguments are the
    // program's, Qt's own removed.
    bool InitInstance(const QStringList& arguments);
    // Releases the view (and with it every Vulkan object), then the windows. Returns the exit code.
    int ExitInstance(int exit_code);
    // Shows the about box and returns when it is closed.
    void OnAppAbout();

    // ---- ViewHost ----
    int profile_int(std::string_view entry, int fallback) override;
    std::u16string profile_string(std::string_view entry) override;
    void remember_folder_of(std::u16string_view model_path) override;
    std::span<const std::u16string> startup_model_paths() override;
    std::u16string program_folder() override;
    bool file_exists(std::u16string_view path) override;
    void show_model_information() override;
    void fill_section_combo() override;
    void set_section_combo_text() override;
    void invalidate() override;
    void show_system_information() override;
    void draw_main_window_now() override;
    void capture_mouse() override;
    void release_mouse() override;
    void set_cursor_position(int32_t x, int32_t y) override;
    void hide_tooltip() override;
    void select_model_line(int32_t line) override;
    bool space_mouse_ctrl_held() override;
    void show_tooltip(int32_t x, int32_t y, std::u16string_view text) override;
    std::u16string file_name_of(std::u16string_view path) override;
    void append_measurement_result() override;

    // The command-line paths, kept for the view's first paint.
    int32_t startup_path_count = 0;
    std::array<std::u16string, kMaxStartupPaths> startup_paths;
    int32_t hi_color_icons = 1;

    CMainFrame* frame() const { return frame_.get(); }
    CZemriView* view() const { return view_.get(); }
    ViewWindow* view_window() const { return view_window_; }
    ViewTip* view_tip() const { return view_tip_; }

private:
    void keep_startup_paths(const QStringList& arguments);
    // After every paint: the first-frame mark, once.
    void after_paint();

    std::unique_ptr<CZemriView> view_;
    std::unique_ptr<ViewActionsOnView> view_actions_;
    std::unique_ptr<CMainFrame> frame_;
    ViewWindow* view_window_ = nullptr; // owned by its container in the frame
    ViewTip* view_tip_ = nullptr;       // owned by the frame
    bool first_frame_marked_ = false;
};

// The program's one application object.
extern CZemriApp the_app;
