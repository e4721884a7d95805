// The ribbon: a row of tabs drawn from the ribbon table, each holding panels of large buttons
// with a caption underneath, the application button with its menu at the left of the tab row and
// the About button at its right. Every button sends its command id through `command`. The ribbon
// never keeps the keyboard: only the section position box takes it, by a click, while the user
// types in it.
#pragma once

#include "app/command_state.h"

#include <QWidget>

#include <cstdint>
#include <map>

class QAction;
class QComboBox;
class QMenu;
class QTabWidget;
class QToolButton;
struct RibbonElement;

// Edge of a large button's image in pixels.
inline constexpr int kRibbonImageSize = 32;

class RibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit RibbonBar(QWidget* parent = nullptr);

    // The action of a button or menu item, or nullptr.
    QAction* action(int32_t id) const;
    QComboBox* section_combo() const { return section_combo_; }
    QTabWidget* tabs() const { return tabs_; }
    QToolButton* application_button() const { return application_button_; }

    // Sets every button's check mark and enabled state from its update rule.
    void apply_command_ui(const CommandSettings& settings);

    // The section position box's list and its edit text, set without sending the box's command.
    void set_section_positions(const QStringList& positions);
    void set_section_text(const QString& text);
    QString section_text() const;

signals:
    void command(int id);
    // A tab was clicked, or Esc left the position box (its text put back): the keyboard goes back
    // to the view.
    void keyboard_done();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_corner_buttons();
    void create_categories();
    QWidget* create_panel(const char* caption, const RibbonElement* first, const RibbonElement* last);
    QAction* create_action(const RibbonElement& element);
    QWidget* create_large_button(const RibbonElement& element, QMenu* menu);
    QWidget* create_section_combo(QWidget* parent);
    void create_key_tips();

    QTabWidget* tabs_;
    QToolButton* application_button_ = nullptr;
    QComboBox* section_combo_ = nullptr;
    // The position box's command is queued and not yet sent.
    bool section_command_pending_ = false;
    // The position box's text when it took the keyboard, which Esc puts back.
    QString text_before_edit_;
    std::map<int32_t, QAction*> actions_;
};
