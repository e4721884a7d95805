// The view's tool tip: the picked model's file name or a facet's draft angle, shown at the cursor
// in the look of the desktop's tool tips. The view shows it and hides it at the next drag; it also
// goes once it no longer stands over what it names in a visible main window: when the main window
// moves, changes size or state, hides or loses the keyboard to another window, when the view's area
// moves or changes size, and when a command starts (the frame hides it then). Qt's own tool tip
// is not used for it because that one hides at every activation, focus, click or leave event of the
// application, and a click in the view sets off such events after the release that showed the tip.
#pragma once

#include <QEvent>
#include <QLabel>
#include <QPointer>

class ViewTip : public QLabel {
    Q_OBJECT
public:
    explicit ViewTip(QWidget* owner);

    // Shows the text just below and right of the cursor position `at` (global), on its screen.
    void show_at(const QPoint& at, const QString& text);
    // Hides the tip whenever the main window or the view's area changes as said above.
    void follow(QWidget* main_window, QWidget* view_area);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place_at(const QPoint& at);
    void let_input_through();
    bool stands_apart_after(const QObject* watched, QEvent::Type type) const;

    QPointer<QWidget> main_window_;
    QPointer<QWidget> view_area_;
};
