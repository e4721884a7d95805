/*
 * Checks the output pane's three lists inside a shown main window: before each test a two-model
 * store and fixed measurement and system lines are put in, and a selection handler records every
 * model number it is given. Clicks go through click_line, which brings the list's tab forward
 * before taking a row's rectangle. The tests pin which fills select their last row, which clicks
 * reach the model store and the handler, that a throwing handler is reported through the pane's UI
 * while the store keeps the selection, when a measurement adds a row, and the list font's
 * character widths.
 */
#include "app/guarded_call.h"
#include "app/output_list.h"
#include "app/output_wnd.h"
#include "frame_fixture.h"
#include "platform/recording_ui.h"
#include "view/view_settings.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

class OutputPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        models = two_model_store();
        pane = new COutputWnd(&window);
        window.addDockWidget(Qt::BottomDockWidgetArea, pane);
        window.resize(1000, 500);
        pane->set_model_set(models.get());
        // Appending in order lets the tests compare the exact sequence of notifications, not just
        // the last one.
        pane->set_model_selected_handler([this](int32_t model) { selections.push_back(model); });
        pane->show_model_information();
        // Three lines leave the measurement list's last row at 2, which the fill tests expect to
        // be selected.
        pane->measure_lines = {u"    1 │ 座標", u"    2 │ 半径", u"    3 │ 直径"};
        pane->fill_measurement_list();
        pane->system_lines = {u"line 0", u"line 1", u"line 2"};
        pane->fill_system_list();
        window.show();
        // Mouse clicks sent by QTest only reach lists that are on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Presses and releases the left button on a line of a list shown on its tab.
    void click_line(COutputList* list, int row)
    {
        pane->tabs->setCurrentWidget(list);
        // Processing events after the tab switch lets the list be laid out, so that visualItemRect
        // gives a usable click point.
        QApplication::processEvents();
        const QPoint centre = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    QMainWindow window;
    COutputWnd* pane = nullptr;
    std::unique_ptr<ModelSet> models;
    std::vector<int32_t> selections;
};

TEST_F(OutputPaneTest, FillsSelectTheLastLineExceptTheSystemList)
{
    EXPECT_EQ(pane->model_list->count(), 3);
    // Two models fill three rows, a header and one line per model, and the fill selects row 2.
    EXPECT_EQ(pane->model_list->currentRow(), 2);
    EXPECT_EQ(pane->measure_list->currentRow(), 2);
    EXPECT_EQ(pane->system_list->currentRow(), -1);
    pane->measure_lines.clear();
    pane->fill_measurement_list();
    EXPECT_EQ(pane->measure_list->currentRow(), -1);
    EXPECT_EQ(pane->model_list->item(0)->text().toStdU16String(), pane->model_lines[0]);
}

TEST_F(OutputPaneTest, ClickOnAModelLineSelectsThatModel)
{
    click_line(pane->model_list, 1);
    EXPECT_EQ(models->selected_model, 0);
    EXPECT_EQ(selections, (std::vector<int32_t>{0}));
    click_line(pane->model_list, 2);
    EXPECT_EQ(models->selected_model, 1);
    click_line(pane->model_list, 0);
    // Row 0 is the header, so the store keeps model 1 and the handler is not called a third time.
    EXPECT_EQ(models->selected_model, 1) << "the header line selects nothing";
    EXPECT_EQ(selections, (std::vector<int32_t>{0, 1}));
}

TEST_F(OutputPaneTest, ClicksOnTheMeasurementAndSystemListsSelectNoModel)
{
    models->selected_model = 1;
    click_line(pane->measure_list, 1);
    click_line(pane->system_list, 1);
    click_line(pane->measure_list, 2);
    EXPECT_EQ(models->selected_model, 1);
    EXPECT_TRUE(selections.empty());
}

TEST_F(OutputPaneTest, WithoutModelsTheModelListIgnoresClicks)
{
    // An empty store with stale rows left in the list: clicking row 1 must neither select that row
    // nor reach the store.
    models->model_count = 0;
    models->selected_model = -1;
    pane->model_list->clear();  // as the clear command leaves it
    pane->model_list->addItem(QStringLiteral("stale line"));
    pane->model_list->addItem(QStringLiteral("stale line"));
    pane->model_list->setCurrentRow(-1);
    click_line(pane->model_list, 1);
    EXPECT_EQ(pane->model_list->currentRow(), -1);
    EXPECT_EQ(models->selected_model, -1);
    EXPECT_TRUE(selections.empty());
}

TEST_F(OutputPaneTest, AFailingSelectionHandlerIsReportedAndTheSelectionStays)
{
    RecordingUi ui;
    pane->set_ui(&ui);
    pane->set_model_selected_handler([](int32_t) { throw std::runtime_error("no device"); });
    ::testing::internal::CaptureStderr();
    click_line(pane->model_list, 1);
    ::testing::internal::GetCapturedStderr();
    // Row 1 still sets model 0 in the store even though the handler throws.
    EXPECT_EQ(models->selected_model, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], kCommandFailedMessage);
}

TEST_F(OutputPaneTest, AMeasurementAddsARowOnlyWhenCompleteAndShowsTheNewest)
{
    MeasureState measure;
    MeasureResult result;
    MeasureHistory history;
    result.point = glm::dvec3(1, 2, 3);
    // The history index becomes the new row's leading number, as its first ten characters show.
    history.index = 4;

    // No mode: the list is left as it is, even its selection.
    pane->measure_list->setCurrentRow(0);
    pane->append_measurement_result(measure, result, history);
    EXPECT_EQ(pane->measure_lines.size(), 3u);
    EXPECT_EQ(pane->measure_list->currentRow(), 0);

    // A mode whose picks are not complete (or a dropped measurement): no row, the newest shown.
    measure.measure_mode = 2;
    // In mode 2, one pick does not complete a measurement.
    measure.measure_step = 1;
    pane->append_measurement_result(measure, result, history);
    EXPECT_EQ(pane->measure_lines.size(), 3u);
    EXPECT_EQ(pane->measure_list->currentRow(), 2);

    // A complete point: its row, listed last and selected.
    measure.measure_mode = 1;
    // In mode 1, a single pick completes a point.
    measure.measure_step = 1;
    pane->measure_list->setCurrentRow(0);
    pane->append_measurement_result(measure, result, history);
    ASSERT_EQ(pane->measure_lines.size(), 4u);
    EXPECT_EQ(pane->measure_lines.back().substr(0, 10), u"    4 │ 座標");
    EXPECT_EQ(pane->measure_list->count(), 4);
    EXPECT_EQ(pane->measure_list->currentRow(), 3);
}

TEST_F(OutputPaneTest, ListFontIsMonospacedWithDoubleWidthJapanese)
{
    const QFontMetricsF metrics(pane->model_list->font());
    const qreal ascii = metrics.horizontalAdvance(QStringLiteral("a"));
    EXPECT_EQ(QFontInfo(pane->model_list->font()).family(), QStringLiteral("IPAGothic"));
    for (const char* wide : {"│", "【", "】", "ア", "部", "\u3000"})
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QString::fromUtf8(wide)), 2 * ascii) << wide;
    // Five narrow characters, so five ASCII widths.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("0.5 x")), 5 * ascii);
}

} // namespace
