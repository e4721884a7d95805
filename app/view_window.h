// The window the view draws into: a QWindow without a backing store (Qt never paints it), placed in
// the main frame through QWidget::createWindowContainer. It hands the renderer its X11 connection
// and window, and passes paints, size changes, mouse buttons, moves, the wheel and keys to the
// view's handlers with sizes and positions in device pixels. Files dropped on it go to the frame's
// drop handling.
#pragma once

#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CZemriView;

class ViewWindow : public QWindow {
    Q_OBJECT
public:
    explicit ViewWindow(CZemriView* view);

    // The view stops receiving events (before it is destroyed).
    void detach_view() { view_ = nullptr; }
    // Receives the paths of files dropped on the window, in drop order.
    void set_drop_handler(std::function<void(const std::vector<std::u16string>&)> handler);
    // Runs after every paint handed to the view.
    void set_painted_handler(std::function<void()> handler);
    // The view's first paint waits until the owner's window is exposed, which Qt paints at once:
    // the bring-up and the start-up loading of the first paint then hold the thread with the
    // owner already on the screen.
    void paint_first_after(QWindow* owner);
    // Hands every request made so far on the X connection, drawing included, to the X server.
    void flush_display();

    // The client size in device pixels.
    QSize device_size() const;
    // A position of an event in device pixels of the client area.
    QPoint device_point(const QPointF& position) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paint();
    // Runs a handler of the view; a failure is written to standard error and the program goes on.
    template <typename Handler>
    void forward(Handler&& handler);
    // Passes a button event to the view's handler of its button; false for another button.
    using ButtonHandler = void (CZemriView::*)(uint32_t flags, int32_t x, int32_t y);
    bool forward_button(QMouseEvent* event, ButtonHandler left, ButtonHandler middle, ButtonHandler right);

    CZemriView* view_;
    std::function<void(const std::vector<std::u16string>&)> drop_handler_;
    std::function<void()> painted_handler_;
    // The window the first paint waits for; null once it may run.
    QPointer<QWindow> owner_;
};
