#include "app/view_tip.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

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
