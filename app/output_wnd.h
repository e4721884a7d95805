// The output pane docked along the bottom of the main frame: three tabbed lists of model
// information, measurement results and system (graphics device) information. Each list shows the
// lines of its vector; whoever changes a vector calls the matching fill function.
#pragma once

#include <QDockWidget>
#include <QFont>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class COutputList;
class QTabWidget;
class UiServices;
struct MeasureHistory;
struct MeasureResult;
struct MeasureState;
struct ModelSet;

inline constexpr const char* kOutputPaneTitle = "出力";
inline constexpr const char* kModelTabLabel = "モデル情報";
inline constexpr const char* kMeasureTabLabel = "計測結果";
inline constexpr const char* kSystemTabLabel = "システム情報";
// Tab colours, 0xRRGGBB.
inline constexpr uint32_t kTabColour = 0xC8C8C8;
inline constexpr uint32_t kActiveTabColour = 0xC8DCFA;
// The lists' monospaced Japanese font.
inline constexpr const char* kListFontFamily = "IPAGothic";
inline constexpr double kListFontPoints = 9.0;

class COutputWnd : public QDockWidget {
    Q_OBJECT
public:
    explicit COutputWnd(QWidget* parent = nullptr);

    // The store the model table is built from; nullptr until the view exists.
    void set_model_set(ModelSet* models) { model_set_ = models; }
    ModelSet* model_set() const { return model_set_; }
    // Called after a click on the model list has selected a model, to redraw what depends on it.
    void set_model_selected_handler(std::function<void(int32_t)> handler) { model_selected_handler_ = std::move(handler); }
    // Where a failing selection handler is reported.
    void set_ui(UiServices* ui) { ui_ = ui; }

    void fill_model_list();
    void fill_measurement_list();
    void fill_system_list();
    // Rebuilds model_lines from the store and shows them.
    void show_model_information();
    // After a measurement click: adds the row of a complete measurement to measure_lines and shows
    // the list with its newest row selected; while no measurement mode is on, the list is left as
    // it is.
    void append_measurement_result(const MeasureState& measure, const MeasureResult& result,
                                   const MeasureHistory& history);

    QTabWidget* tabs;
    COutputList* model_list;
    COutputList* measure_list;
    COutputList* system_list;
    std::vector<std::u16string> model_lines;
    std::vector<std::u16string> measure_lines;
    std::vector<std::u16string> system_lines;
    QFont list_font;

private:
    void create_lists();
    void select_model_from_list(int32_t model);
    int32_t loaded_model_count() const;

    ModelSet* model_set_ = nullptr;
    UiServices* ui_ = nullptr;
    std::function<void(int32_t)> model_selected_handler_;
};
