// One list of the output pane. Only the model list links its lines to models: line k shows model
// k - 1, and a left click on a model line selects that model. The other lists are plain.
#pragma once

#include <QListWidget>

#include <cstdint>
#include <functional>

enum class OutputListRole { model, measure, system };

class COutputList : public QListWidget {
    Q_OBJECT
public:
    COutputList(OutputListRole role, QWidget* parent = nullptr);

    OutputListRole role() const { return role_; }
    // How many models are loaded; clicks on the model list do nothing while it is 0.
    void set_model_count_source(std::function<int32_t()> source) { model_count_source_ = std::move(source); }
    // Called with the model index when a click selects a model line.
    void set_model_click_handler(std::function<void(int32_t)> handler) { model_click_handler_ = std::move(handler); }

    // Selects line `row` (scrolled into view), or no line for a negative row.
    void select_row(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool swallows_clicks() const;
    int32_t model_count() const;

    OutputListRole role_;
    std::function<int32_t()> model_count_source_;
    std::function<void(int32_t)> model_click_handler_;
};
