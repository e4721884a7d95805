/*
 * Bridges Qt's window events to the view: the constructor creates the native window and hands the
 * renderer the X connection and window id, then paints, resizes and input arrive through the
 * overrides. Paints and input go through guarded calls that do nothing once the view is detached
 * and write a thrown std::exception to standard error instead of letting it leave the event loop.
 * paint_first_after holds every paint back until its owner is exposed; eventFilter then clears
 * owner_ and asks for an update. Positions and sizes are scaled by the device pixel ratio before
 * they reach the view.
 */
#include "app/view_window.h"

#include "app/virtual_keys.h"
#include "app/x_server.h"
#include "view/gesture.h"
#include "view/zemri_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <exception>

namespace {

// Only file URLs count; any other dropped URL is skipped, so a drag carrying none gives an empty
// list.
std::vector<std::u16string> local_files(const QMimeData* data)
{
    std::vector<std::u16string> paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile().toStdU16String());
        }
    }
    return paths;
}

// Only Control reaches the view; Shift, Alt and the held buttons are not passed on.
uint32_t mouse_flags(const QInputEvent* event)
{
    return (event->modifiers() & Qt::ControlModifier) ? kControlFlag : 0u;
}

} // namespace

ViewWindow::ViewWindow(CZemriView* view) : view_(view)
{
    setSurfaceType(QSurface::RasterSurface);
    setCursor(Qt::ArrowCursor);
    // The native window must exist before the renderer makes its surface on it.
    create();
    // A null view still gets a native window, but no renderer is handed anything.
    if (view_ != nullptr) {
        view_->xcb_connection = x11_connection();
        view_->xcb_window = static_cast<uint32_t>(winId());
    }
}

void ViewWindow::set_drop_handler(std::function<void(const std::vector<std::u16string>&)> handler)
{
    drop_handler_ = std::move(handler);
}

void ViewWindow::set_painted_handler(std::function<void()> handler) { painted_handler_ = std::move(handler); }

void ViewWindow::paint_first_after(QWindow* owner)
{
    // With no owner, or one already exposed, there is nothing to wait for: owner_ stays null and
    // the next expose paints.
    if (owner == nullptr || owner->isExposed()) {
        return;
    }
    owner_ = owner;
    owner_->installEventFilter(this);
}

bool ViewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The owner is painted when its expose is handled, right after this look at it; the paint
    // asked for here comes later.
    if (watched == owner_ && event->type() == QEvent::Expose && owner_->isExposed()) {
        owner_->removeEventFilter(this);
        owner_ = nullptr;
        requestUpdate();
    }
    return QWindow::eventFilter(watched, event);
}

void ViewWindow::flush_display()
{
    if (xcb_connection_t* connection = x11_connection()) {
        xcb_flush(connection);
    }
}

QSize ViewWindow::device_size() const
{
    const qreal ratio = devicePixelRatio();
    // Rounded to nearest: a width of 801 at ratio 1.25 gives 1001.25, so 1001.
    return QSize(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
}

void ViewWindow::paint()
{
    // A non-null owner_ means the first paint is still held back; an expose meanwhile is dropped
    // and the update that eventFilter asks for paints later.
    if (view_ == nullptr || !isExposed() || owner_ != nullptr) {
        return;
    }
    const QSize size = device_size();
    try {
        view_->OnPaint(size.width(), size.height());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zemri: drawing failed: %s\n", error.what());
    }
    // The painted handler runs even when the view's paint threw.
    if (painted_handler_) {
        painted_handler_();
    }
}

void ViewWindow::exposeEvent(QExposeEvent*)
{
    paint();
}

void ViewWindow::resizeEvent(QResizeEvent*)
{
    if (view_ != nullptr) {
        const QSize size = device_size();
        view_->OnSize(size.width(), size.height());
    }
}

bool ViewWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // An update request, as made by requestUpdate, paints the same way an expose does.
        paint();
        return true;
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Only a drag carrying at least one local file is accepted; the event counts as handled
        // either way.
        if (!local_files(drag->mimeData()).empty()) {
            drag->acceptProposedAction();
        }
        return true;
    }
    case QEvent::DragMove:
        static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::vector<std::u16string> paths = local_files(drop->mimeData());
        // Without a handler or local files the drop stays unaccepted, so the drag source sees it
        // refused.
        if (!paths.empty() && drop_handler_) {
            drop->acceptProposedAction();
            drop_handler_(paths);
        }
        return true;
    }
    default:
        return QWindow::event(event);
    }
}

template <typename Handler>
void ViewWindow::forward(Handler&& handler)
{
    if (view_ == nullptr) {
        return;
    }
    try {
        handler(*view_);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zemri: input failed: %s\n", error.what());
    }
}

QPoint ViewWindow::device_point(const QPointF& position) const
{
    const qreal ratio = devicePixelRatio();
    // Floored, not rounded: x 10.6 at ratio 1.5 gives 15.9, which becomes 15, the device pixel
    // holding it.
    return QPoint(static_cast<int>(std::floor(position.x() * ratio)), static_cast<int>(std::floor(position.y() * ratio)));
}

void ViewWindow::mousePressEvent(QMouseEvent* event)
{
    // Keys go to the view once it was clicked.
    requestActivate();
    // Buttons other than left, middle and right go on to QWindow's handler.
    if (!forward_button(event, &CZemriView::OnLButtonDown, &CZemriView::OnMButtonDown, &CZemriView::OnRButtonDown)) {
        QWindow::mousePressEvent(event);
    }
}

void ViewWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!forward_button(event, &CZemriView::OnLButtonUp, &CZemriView::OnMButtonUp, &CZemriView::OnRButtonUp)) {
        QWindow::mouseReleaseEvent(event);
    }
}

bool ViewWindow::forward_button(QMouseEvent* event, ButtonHandler left, ButtonHandler middle, ButtonHandler right)
{
    ButtonHandler handler = nullptr;
    switch (event->button()) {
    case Qt::LeftButton:
        handler = left;
        break;
    case Qt::MiddleButton:
        handler = middle;
        break;
    case Qt::RightButton:
        handler = right;
        break;
    default:
        return false;
    }
    const QPoint p = device_point(event->position());
    const uint32_t flags = mouse_flags(event);
    // Position and flags are captured by reference; forward runs the lambda at once, while they
    // still live.
    forward([&](CZemriView& v) { (v.*handler)(flags, p.x(), p.y()); });
    return true;
}

void ViewWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = device_point(event->position());
    const uint32_t flags = mouse_flags(event);
    forward([&](CZemriView& v) { v.OnMouseMove(flags, p.x(), p.y()); });
}

void ViewWindow::wheelEvent(QWheelEvent* event)
{
    // Only the vertical wheel zooms; a sideways scroll has no notches of the view's wheel.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        return QWindow::wheelEvent(event);
    }
    const QPoint p = device_point(event->position());
    const uint32_t flags = mouse_flags(event);
    // delta is Qt's angle delta in eighths of a degree, 120 for one notch of a common wheel,
    // passed on unscaled.
    forward([&](CZemriView& v) { v.OnMouseWheel(flags, delta, p.x(), p.y()); });
}

void ViewWindow::keyPressEvent(QKeyEvent* event)
{
    const int32_t key = virtual_key_of(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0);
    // A key without a virtual-key code goes on to QWindow's handler and never reaches the view.
    if (key == 0) {
        return QWindow::keyPressEvent(event);
    }
    forward([&](CZemriView& v) { v.OnKeyDown(key); });
}
