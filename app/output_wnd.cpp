/*
 * Builds the docked output pane: a bottom tab bar holding three COutputList widgets that share one
 * monospaced font, each refilled from its line vector by a fill function. The model list is wired
 * back to this window through two callbacks: it asks loaded_model_count how many models exist, and
 * it reports a clicked model to select_model_from_list. That method writes selected_model into the
 * model set and then runs the selection handler. show_model_information and
 * append_measurement_result rebuild or extend a vector and then refill its list. Nothing happens
 * on a model click or in show_model_information until set_model_set has given a store.
 */
#include "app/output_wnd.h"

#include "app/guarded_call.h"
#include "app/measure_rows.h"
#include "app/model_table.h"
#include "app/output_list.h"
#include "model/model_set.h"
#include "platform/ui_services.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

QString to_qstring(const std::u16string& text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

// Formats the colour as six zero-padded hex digits, so 0x00FF00 becomes "#00ff00" rather than
// "#ff00".
QString colour_text(uint32_t rgb) { return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')); }

void show_lines(COutputList* list, const std::vector<std::u16string>& lines)
{
    // Clearing first makes each fill replace the list rather than add to it, and it drops any
    // current selection.
    list->clear();
    for (const std::u16string& line : lines)
        list->addItem(to_qstring(line));
}

} // namespace

COutputWnd::COutputWnd(QWidget* parent)
    : QDockWidget(QString::fromUtf8(kOutputPaneTitle), parent),
      tabs(new QTabWidget(this)),
      model_list(new COutputList(OutputListRole::model, tabs)),
      measure_list(new COutputList(OutputListRole::measure, tabs)),
      system_list(new COutputList(OutputListRole::system, tabs))
{
    setObjectName(QStringLiteral("output_pane"));
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    create_lists();
    setWidget(tabs);
    // The vectors are still empty here, so each list starts with no lines and no selection.
    fill_model_list();
    fill_measurement_list();
    fill_system_list();
}

void COutputWnd::create_lists()
{
    tabs->setTabPosition(QTabWidget::South);
    tabs->setDocumentMode(true);
    tabs->setTabsClosable(false);
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { background: %1; padding: 3px 10px; }"
                                       "QTabBar::tab:selected { background: %2; }")
                            .arg(colour_text(kTabColour), colour_text(kActiveTabColour)));

    // The families are tried in order; kListFontFamily serves where the first one is not
    // installed.
    list_font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QString::fromUtf8(kListFontFamily)});
    list_font.setPointSizeF(kListFontPoints);
    list_font.setFixedPitch(true);
    list_font.setStyleHint(QFont::TypeWriter);
    for (COutputList* list : {model_list, measure_list, system_list})
        list->setFont(list_font);

    // The lists are children of tabs, which is a child of this window, so the captured this
    // outlives every call.
    model_list->set_model_count_source([this] { return loaded_model_count(); });
    model_list->set_model_click_handler([this](int32_t model) { select_model_from_list(model); });

    tabs->addTab(model_list, QString::fromUtf8(kModelTabLabel));
    tabs->addTab(measure_list, QString::fromUtf8(kMeasureTabLabel));
    tabs->addTab(system_list, QString::fromUtf8(kSystemTabLabel));
}

int32_t COutputWnd::loaded_model_count() const
{
    // A count outside 0..kMaxModels is clamped; a negative count gives 0, and the model list then
    // swallows clicks.
    return model_set_ ? std::clamp<int32_t>(model_set_->model_count, 0, kMaxModels) : 0;
}

void COutputWnd::select_model_from_list(int32_t model)
{
    // This repeats the list's own range check, so a null store or a stale index never reaches
    // selected_model.
    if (model_set_ == nullptr || model < 0 || model >= loaded_model_count())
        return;
    model_set_->selected_model = model;
    if (model_selected_handler_)
        run_guarded(ui_ ? *ui_ : null_ui(), "model list selection", [&] { model_selected_handler_(model); });
}

void COutputWnd::fill_model_list()
{
    show_lines(model_list, model_lines);
    // The newest line is selected. On an empty list count() - 1 is -1, and select_row then clears
    // the selection.
    model_list->select_row(model_list->count() - 1);
}

void COutputWnd::fill_measurement_list()
{
    show_lines(measure_list, measure_lines);
    measure_list->select_row(measure_list->count() - 1);
}

void COutputWnd::fill_system_list()
{
    show_lines(system_list, system_lines);
    // The system list never keeps a selected line.
    system_list->select_row(-1);
}

void COutputWnd::show_model_information()
{
    if (model_set_ == nullptr)
        return;
    model_lines = model_information_lines(*model_set_);
    fill_model_list();
}

void COutputWnd::append_measurement_result(const MeasureState& measure, const MeasureResult& result,
                                           const MeasureHistory& history)
{
    // Mode 0 returns before the refill, so the list and its selection stay as they were.
    if (measure.measure_mode == 0)
        return;
    std::u16string row = measurement_result_row(measure, result, history);
    // An empty row is not stored, but the list is still refilled and its last line selected.
    if (!row.empty())
        measure_lines.push_back(std::move(row));
    fill_measurement_list();
}
