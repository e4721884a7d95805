// The two progress windows of long reads and writes: a small topmost tool window without buttons
// or close box, a bar from 0 to 100 with "0" under its left end and the facet count under its
// right end, placed at its template's position relative to the owner's client area. The work runs
// on the user-interface thread, so the window repaints itself whole at once on every change, once
// the window manager has mapped it, and never runs the event loop.
#pragma once

#include "platform/ui_services.h"

#include <QDialog>
#include <QPointer>

#include <string_view>

class QLabel;
class QProgressBar;

inline constexpr const char* kLoadProgressTitle = "STLファイル入力中...";
inline constexpr const char* kSaveProgressTitle = "STLファイル出力中...";

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(ProgressKind kind, std::u16string_view count_text, QWidget* owner);

    void set_position(int position);
    int position() const;
    QString count_text() const;
    // Paints the whole window at once, without the event loop.
    void paint_now();

private:
    void place_controls();

    QProgressBar* bar_;
    QLabel* zero_label_;
    QLabel* count_label_;
};

// The ProgressSink the core drives: opens a ProgressWindow and closes it when destroyed.
class ProgressWindowSink : public ProgressSink {
public:
    ProgressWindowSink(ProgressKind kind, std::u16string_view count_text, QWidget* owner);
    ~ProgressWindowSink() override;
    void set_position(int position) override;

private:
    QPointer<ProgressWindow> window_;
};
