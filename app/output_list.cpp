#include "app/output_list.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

COutputList::COutputList(OutputListRole role, QWidget* parent) : QListWidget(parent), role_(role)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    // The list takes the keyboard only from a click that acts on it (below), never from the
    // activation of the main window, which hands the keyboard to the view.
    setFocusPolicy(Qt::NoFocus);
}

void COutputList::select_row(int row)
{
    if (row < 0 || row >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(row);
    scrollToItem(item(row));
}

int32_t COutputList::model_count() const { return model_count_source_ ? model_count_source_() : 0; }

// With no model loaded the model list ignores clicks altogether: no line gets selected.
bool COutputList::swallows_clicks() const { return role_ == OutputListRole::model && model_count() <= 0; }

void COutputList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    if (swallows_clicks()) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QListWidget::mousePressEvent(event);
}

void COutputList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || swallows_clicks()) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
    if (role_ != OutputListRole::model)
        return;
    // Line k of the model list is model k - 1; line 0 is the header.
    const int32_t model = currentRow() - 1;
    if (model >= 0 && model < model_count() && model_click_handler_)
        model_click_handler_(model);
}

void COutputList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (swallows_clicks()) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

// A right click only gives the list the keyboard focus; there is no context menu.
void COutputList::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}
