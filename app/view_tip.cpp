#include "app/view_tip.h"

#include "app/x_server.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>
#include <QWindow>

namespace {

// Where the tip stands relative to the cursor's hot spot: below an arrow cursor of 16 pixels.
constexpr QPoint kBelowCursor(2, 16);

} // namespace

ViewTip::ViewTip(QWidget* owner) : QLabel(owner, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
    setObjectName(QStringLiteral("view_tip"));
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    ensurePolished();
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft);
    setIndent(1);
    setTextFormat(Qt::PlainText);
}

void ViewTip::show_at(const QPoint& at, const QString& text)
{
    setText(text);
    adjustSize();
    place_at(at);
    show();
    raise();
    let_input_through();
}

void ViewTip::follow(QWidget* main_window, QWidget* view_area)
{
    main_window_ = main_window;
    view_area_ = view_area;
    for (QWidget* watched : {main_window, view_area}) {
        if (watched != nullptr) {
            watched->installEventFilter(this);
        }
    }
}

bool ViewTip::eventFilter(QObject* watched, QEvent* event)
{
    if (isVisible() && stands_apart_after(watched, event->type())) {
        hide();
    }
    return QLabel::eventFilter(watched, event);
}

// Whether an event of the main window or the view's area leaves the tip apart from what it names.
// The activation a click into the view sets off does not: only the loss of it counts. And while
// the keyboard's focus moves into the view, Qt can take the main window for inactive for a moment
// on a busy machine: only a deactivation with the X focus outside the main window counts.
bool ViewTip::stands_apart_after(const QObject* watched, QEvent::Type type) const
{
    if (watched == view_area_) {
        return type == QEvent::Move || type == QEvent::Resize;
    }
    if (watched != main_window_) {
        return false;
    }
    switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::Hide:
        return true;
    case QEvent::WindowDeactivate:
        return !x_focus_is_within(main_window_->internalWinId());
    default:
        return false;
    }
}

// The tip takes no input: a click or a move on it reaches the view beneath, as if it were not there.
// Qt's X11 window loses the input shape the flag gives when a tool-tip window is made anew at its
// first show, and keeps believing it set: the flag is cleared and set again on the shown window.
void ViewTip::let_input_through()
{
    QWindow* window = windowHandle();
    if (window == nullptr) {
        return;
    }
    window->setFlag(Qt::WindowTransparentForInput, false);
    window->setFlag(Qt::WindowTransparentForInput, true);
}

void ViewTip::place_at(const QPoint& at)
{
    QPoint p = at + kBelowCursor;
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        // Kept whole on the cursor's screen: beside or above the cursor near the right or bottom edge.
        const QRect area = screen->geometry();
        if (p.x() + width() > area.right() + 1) {
            p.rx() = at.x() - 4 - width();
        }
        if (p.y() + height() > area.bottom() + 1) {
            p.ry() = at.y() - 8 - height();
        }
        p.setX(qBound(area.left(), p.x(), area.right() + 1 - width()));
        p.setY(qBound(area.top(), p.y(), area.bottom() + 1 - height()));
    }
    move(p);
}

void ViewTip::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_PanelTipLabel, option);
    painter.end();
    QLabel::paintEvent(event);
}
