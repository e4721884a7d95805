// What the core asks of the desktop: a modal message with OK, a repaint of the main window and a
// progress window for long reads and writes. The Qt frame implements it; tests use RecordingUi.
#pragma once

#include <memory>
#include <string_view>

// Which of the two progress windows: reading a model or writing one.
enum class ProgressKind { load, save };

// A progress window that is open while this object lives; destroying it closes the window.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Moves the bar to position 0..100. Repaints at once; never runs the event loop.
    virtual void set_position(int position) = 0;
};

class UiServices {
public:
    virtual ~UiServices() = default;
    // Shows a message box with an OK button and returns when it is closed.
    virtual void show_message(std::u16string_view text) = 0;
    // Whether a message box is open: its loop may deliver events while the work that showed it
    // waits, half done.
    virtual bool showing_message() const { return false; }
    // Asks the main window to repaint its whole client area.
    virtual void request_repaint() = 0;
    // Opens a progress window whose right-hand label is count_text (the facet count).
    virtual std::unique_ptr<ProgressSink> begin_progress(ProgressKind kind, std::u16string_view count_text) = 0;
};

// A UiServices that shows nothing: the default until the frame supplies its own.
UiServices& null_ui();
