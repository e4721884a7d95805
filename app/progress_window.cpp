#include "app/progress_window.h"

#include "app/x_server.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The window's layout in dialog units: a quarter of the average character width horizontally
// and an eighth of the line height vertically.
constexpr int kWidthUnits = 203;
constexpr int kHeightUnits = 35;
constexpr int kLeftUnits = 40;
constexpr int kTopUnits = 120;
constexpr QRect kBarUnits{24, 7, 158, 11};
constexpr QRect kZeroUnits{19, 20, 8, 8};
constexpr QRect kCountUnits{136, 20, 60, 8};
constexpr int kBarMinimum = 0;
constexpr int kBarMaximum = 100;
// How long a new window waits for the window manager to map it.
constexpr int kMapWaitMilliseconds = 250;

struct DialogUnits {
    double x;
    double y;
    QRect to_pixels(const QRect& units) const
    {
        return QRect(int(units.x() * x), int(units.y() * y), int(units.width() * x), int(units.height() * y));
    }
};

DialogUnits dialog_units(const QFont& font)
{
    const QFontMetrics metrics(font);
    return {std::max(1, metrics.averageCharWidth()) / 4.0, std::max(1, metrics.height()) / 8.0};
}

// Whether the X server shows the window: it and every window it lies in are mapped.
bool is_viewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// A window manager maps a new window a moment after it is shown, and whatever is drawn before
// that is lost: waits for it, within a bound, without the event loop.
void wait_until_mapped(const QWidget& window)
{
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    QElapsedTimer waited;
    waited.start();
    while (!is_viewable(connection, id) && waited.elapsed() < kMapWaitMilliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

ProgressWindow::ProgressWindow(ProgressKind kind, std::u16string_view count_text, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      bar_(new QProgressBar(this)),
      zero_label_(new QLabel(QStringLiteral("0"), this)),
      count_label_(new QLabel(this))
{
    setWindowTitle(QString::fromUtf8(kind == ProgressKind::load ? kLoadProgressTitle : kSaveProgressTitle));
    setModal(false);
    bar_->setRange(kBarMinimum, kBarMaximum);
    bar_->setValue(kBarMinimum);
    bar_->setTextVisible(false);
    zero_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    count_label_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    count_label_->setText(QString::fromUtf16(count_text.data(), qsizetype(count_text.size())));
    place_controls();
}

void ProgressWindow::place_controls()
{
    const DialogUnits units = dialog_units(font());
    setFixedSize(units.to_pixels(QRect(0, 0, kWidthUnits, kHeightUnits)).size());
    bar_->setGeometry(units.to_pixels(kBarUnits));
    zero_label_->setGeometry(units.to_pixels(kZeroUnits).adjusted(0, 0, int(units.x * 4), 0));
    // The count is right-aligned under the bar's right end; a count wider than its place grows to
    // the left rather than losing its first digits.
    QRect count = units.to_pixels(kCountUnits);
    count.setLeft(std::min(count.left(), count.right() + 1 - count_label_->sizeHint().width()));
    count_label_->setGeometry(count);
    const QPoint origin = parentWidget() ? parentWidget()->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    move(origin + units.to_pixels(QRect(kLeftUnits, kTopUnits, 0, 0)).topLeft());
}

void ProgressWindow::set_position(int position)
{
    const int value = std::clamp(position, kBarMinimum, kBarMaximum);
    if (value == bar_->value())
        return;
    bar_->setValue(value);
    paint_now();
}

void ProgressWindow::paint_now()
{
    // The window's expose would only be handled by the event loop, which does not run while the
    // work holds the thread: the window is taken as shown, and all of it is painted each time, so
    // that it appears as soon as the window system has mapped it.
    setAttribute(Qt::WA_Mapped);
    repaint();
}

int ProgressWindow::position() const { return bar_->value(); }

QString ProgressWindow::count_text() const { return count_label_->text(); }

ProgressWindowSink::ProgressWindowSink(ProgressKind kind, std::u16string_view count_text, QWidget* owner)
    : window_(new ProgressWindow(kind, count_text, owner))
{
    window_->show();
    wait_until_mapped(*window_);
    window_->paint_now();
}

ProgressWindowSink::~ProgressWindowSink()
{
    if (window_) {
        window_->hide();
        delete window_.data();
    }
}

void ProgressWindowSink::set_position(int position)
{
    if (window_)
        window_->set_position(position);
}
