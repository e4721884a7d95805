// The view's tool tip: the picked model's file name or a facet's draft angle, shown at the cursor
// in the look of the desktop's tool tips. Only the view shows and hides it. Qt's own tool tip is
// not used for it because that one hides at every activation, focus, click or leave event of the
// application, and a click in the view sets off such events after the release that showed the tip.
#pragma once

#include <QLabel>

class ViewTip : public QLabel {
    Q_OBJECT
public:
    explicit ViewTip(QWidget* owner);

    // Shows the text just below and right of the cursor position `at` (global), on its screen.
    void show_at(const QPoint& at, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place_at(const QPoint& at);
    void let_input_through();
};
