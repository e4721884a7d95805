/*
 * Implements UiServices on Qt around a guarded pointer to the main window, which may be null or
 * set later. Messages block in a modal warning box unless non_interactive_mode holds. The
 * open_messages_ counter exposes that state through showing_message.
 */
#include "app/qt_ui_services.h"

#include "app/progress_window.h"

#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

bool non_interactive_mode()
{
    const char* value = std::getenv(kNonInteractiveVariable);
    // A variable that is set but empty counts as unset.
    return value != nullptr && value[0] != '\0';
}

QtUiServices::QtUiServices(QWidget* main_window) : main_window_(main_window) {}

void QtUiServices::set_main_window(QWidget* main_window) { main_window_ = main_window; }

void QtUiServices::set_repaint_handler(std::function<void()> handler) { repaint_handler_ = std::move(handler); }

void QtUiServices::show_message(std::u16string_view text)
{
    const QString message = QString::fromUtf16(text.data(), qsizetype(text.size()));
    if (non_interactive_mode()) {
        const QByteArray utf8 = message.toUtf8();
        std::fprintf(stderr, "%s\n", utf8.constData());
        std::fflush(stderr);
        return;
    }
    // The counter brackets the modal box, so showing_message is true for as long as the box is
    // open, including boxes opened inside it.
    ++open_messages_;
    QMessageBox::warning(main_window_, QString::fromUtf8(kMessageCaption), message);
    --open_messages_;
}

void QtUiServices::request_repaint()
{
    // A set handler replaces the window update; with neither set, the request does nothing.
    if (repaint_handler_)
        repaint_handler_();
    else if (main_window_)
        main_window_->update();
}

std::unique_ptr<ProgressSink> QtUiServices::begin_progress(ProgressKind kind, std::u16string_view count_text)
{
    // The sink opens its window now and closes it when the returned pointer is destroyed.
    return std::make_unique<ProgressWindowSink>(kind, count_text, main_window_);
}
