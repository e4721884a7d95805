// What the view asks of the application around it: the settings of the profile, the model paths
// named on the command line, the program's folder, the model-information list, the section
// position box and a repaint of the view's window; for navigation, the pointer, the tool tip, the
// model list's selection and the 3D mouse's key that stands in for Ctrl; the measurement rows. The
// Qt application implements it; tests supply their own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class ViewHost {
public:
    virtual ~ViewHost() = default;

    // Integer value of the "Settings" section, or fallback when absent.
    virtual int profile_int(std::string_view entry, int fallback) = 0;
    // String value of the "Settings" section, empty when absent.
    virtual std::u16string profile_string(std::string_view entry) = 0;
    // Remembers the folder of a model being loaded as "LastPath".
    virtual void remember_folder_of(std::u16string_view model_path) = 0;

    // The paths named on the command line, at most 512.
    virtual std::span<const std::u16string> startup_model_paths() = 0;
    // The folder the program lies in; the sample models lie beside it.
    virtual std::u16string program_folder() = 0;
    virtual bool file_exists(std::u16string_view path) = 0;

    // Refreshes the model-information list after a model was loaded.
    virtual void show_model_information() = 0;
    // The main frame's section position box after the plane moved: its list of positions and its
    // text. A host without the box does nothing.
    virtual void fill_section_combo() {}
    virtual void set_section_combo_text() {}
    // Asks for a paint of the view's window.
    virtual void invalidate() = 0;

    // ---- the first seconds: the window drawn before start-up loading ----
    // Refreshes the system-information list from the view's device lines, once bring-up wrote
    // them. A host without the list does nothing.
    virtual void show_system_information() {}
    // Draws the main window whole at once, the view's last frame with it, without the event loop:
    // the start-up loading that follows holds the thread. A host without a window does nothing.
    virtual void draw_main_window_now() {}

    // ---- navigation: pointer, tool tip, model list, 3D-mouse key ----
    // Keeps the mouse's moves and its release coming to the view while a button is held, and ends it.
    virtual void capture_mouse() {}
    virtual void release_mouse() {}
    // Moves the mouse cursor to the client pixel (x, y) of the view's window (device pixels).
    virtual void set_cursor_position(int32_t, int32_t) {}
    // Hides the view's tool tip.
    virtual void hide_tooltip() {}
    // Selects line `line` of the output pane's model list; -1 selects none.
    virtual void select_model_line(int32_t) {}
    // Whether the 3D mouse's key labelled "right", which stands in for Ctrl in a drag, is held.
    virtual bool space_mouse_ctrl_held() { return false; }

    // ---- left click: the picked model's or facet's tool tip ----
    // Shows text as the view's tool tip at the client pixel (x, y) (device pixels).
    virtual void show_tooltip(int32_t, int32_t, std::u16string_view) {}
    // The file name of a model's path as the platform's file names give it (its last component);
    // the file is not opened. A host without file names gives the path.
    virtual std::u16string file_name_of(std::u16string_view path) { return std::u16string(path); }

    // ---- measurement: the result row ----
    // After a measurement click with candidates: the output pane's measurement list adds the row
    // of the view's measurement when it is complete and shows its newest row. A host without the
    // list does nothing.
    virtual void append_measurement_result() {}
};
