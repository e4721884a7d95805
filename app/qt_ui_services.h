// The desktop services the core asks for, on Qt: message boxes, the repaint of the main window and
// the progress windows. With ZEMRI_NONINTERACTIVE set in the environment a message goes to standard
// error as UTF-8 instead of a box, so that nothing run without a person can block on one.
#pragma once

#include "platform/ui_services.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// Environment variable that turns message boxes into lines on standard error.
inline constexpr const char* kNonInteractiveVariable = "ZEMRI_NONINTERACTIVE";
// Caption of every message box: the application title.
inline constexpr const char* kMessageCaption = "Zemri V2";

// Whether messages go to standard error instead of boxes.
bool non_interactive_mode();

class QtUiServices : public UiServices {
public:
    explicit QtUiServices(QWidget* main_window = nullptr);

    void set_main_window(QWidget* main_window);
    // What a repaint request does; by default the main window is updated.
    void set_repaint_handler(std::function<void()> handler);

    void show_message(std::u16string_view text) override;
    bool showing_message() const override { return open_messages_ > 0; }
    void request_repaint() override;
    std::unique_ptr<ProgressSink> begin_progress(ProgressKind kind, std::u16string_view count_text) override;

private:
    QPointer<QWidget> main_window_;
    std::function<void()> repaint_handler_;
    int open_messages_ = 0;
};
