/*
 * Builds a tabbed ribbon from static tables. Each category becomes one tab, and each run of
 * consecutive elements with the same category and panel becomes one panel. Every element becomes a
 * QAction stored in actions_ under its command id. Actions and the section combo box only emit
 * command(id); apply_command_ui later enables and checks the actions from rules evaluated against
 * CommandSettings. The constructor order matters: create_key_tips connects to application_button_,
 * so the corner buttons must exist first. The combo box is the only editable control, and its
 * signals are blocked whenever the code itself sets its items or text.
 */
#include "app/ribbon_bar.h"

#include "app/ribbon_icons.h"
#include "app/ribbon_table.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

namespace {

constexpr int kPanelSpacing = 2;
constexpr int kComboVisibleItems = 20;

QString text_of(const char* utf8) { return QString::fromUtf8(utf8); }

QFrame* vertical_rule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

// Table texts are matched by content with strcmp, not by pointer.
bool same_text(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

} // namespace

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent), tabs_(new QTabWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    tabs_->setDocumentMode(true);
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
    // A click on the tab bar emits keyboard_done, the same signal Esc in the section box sends.
    connect(tabs_, &QTabWidget::tabBarClicked, this, &RibbonBar::keyboard_done);
    create_corner_buttons();
    create_categories();
    create_key_tips();
    // Default settings give every action an enabled and checked state before any real settings
    // arrive.
    apply_command_ui(CommandSettings{});
}

void RibbonBar::create_corner_buttons()
{
    const RibbonExtraButton& exit = application_exit_button();
    auto* menu = new QMenu(text_of(kApplicationMenuCaption), this);
    QAction* exit_action = menu->addAction(text_of(exit.label));
    exit_action->setData(exit.id);
    connect(exit_action, &QAction::triggered, this, [this, id = exit.id] { emit command(id); });
    // Stored so action(id) can find the exit command like any ribbon action.
    actions_[exit.id] = exit_action;

    application_button_ = new QToolButton(tabs_);
    application_button_->setIcon(application_button_image());
    application_button_->setText(text_of(kApplicationMenuCaption));
    application_button_->setToolTip(text_of(kApplicationMenuCaption));
    application_button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    application_button_->setPopupMode(QToolButton::InstantPopup);
    application_button_->setMenu(menu);
    application_button_->setAutoRaise(true);
    application_button_->setFocusPolicy(Qt::NoFocus);
    tabs_->setCornerWidget(application_button_, Qt::TopLeftCorner);

    const RibbonExtraButton& about = about_button();
    auto* about_action = new QAction(about_image(), text_of(about.tooltip), this);
    about_action->setData(about.id);
    about_action->setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(text_of(about.tooltip), text_of(about.description)));
    connect(about_action, &QAction::triggered, this, [this, id = about.id] { emit command(id); });
    actions_[about.id] = about_action;
    auto* about_tool = new QToolButton(tabs_);
    about_tool->setDefaultAction(about_action);
    about_tool->setAutoRaise(true);
    about_tool->setFocusPolicy(Qt::NoFocus);
    tabs_->setCornerWidget(about_tool, Qt::TopRightCorner);
}

void RibbonBar::create_categories()
{
    const auto elements = ribbon_elements();
    for (const RibbonCategory& category : ribbon_categories()) {
        auto* page = new QWidget(tabs_);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(2, 2, 2, 0);
        row->setSpacing(kPanelSpacing);
        // Consecutive elements of the same panel form one panel.
        for (size_t i = 0; i < elements.size();) {
            // Example: if elements a and b are in panel P and c is in panel Q, all of this
            // category, then i=0 gives end=2 and a panel of a and b, and i=2 gives end=3 and a
            // panel of c. A panel name that appears again after another panel makes a second
            // panel.
            if (!same_text(elements[i].category, category.caption)) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < elements.size() && same_text(elements[end].category, category.caption) &&
                   same_text(elements[end].panel, elements[i].panel))
                ++end;
            // The panel gets the half-open range [i, end), and a rule follows every panel,
            // including the last one.
            row->addWidget(create_panel(elements[i].panel, &elements[i], &elements[0] + end));
            row->addWidget(vertical_rule(page));
            i = end;
        }
        row->addStretch(1);
        tabs_->addTab(page, text_of(category.caption));
    }
}

QWidget* RibbonBar::create_panel(const char* caption, const RibbonElement* first, const RibbonElement* last)
{
    // The panel is made without a parent; adding it to the page row reparents it.
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(0);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    column->addLayout(buttons, 1);

    QWidget* labelled_box = nullptr;  // the label and combo box stack in one column
    for (const RibbonElement* element = first; element != last; ++element) {
        switch (element->kind) {
        case ElementKind::separator:
            buttons->addWidget(vertical_rule(panel));
            break;
        case ElementKind::large_button:
            buttons->addWidget(create_large_button(*element, nullptr));
            break;
        case ElementKind::split_button: {
            auto* menu = new QMenu(panel);
            // A split button takes the menu_item elements that follow it, up to the first element
            // of another kind or the end of the panel.
            for (const RibbonElement* item = element + 1; item != last && item->kind == ElementKind::menu_item; ++item)
                menu->addAction(create_action(*item));
            buttons->addWidget(create_large_button(*element, menu));
            break;
        }
        case ElementKind::menu_item:
            break;  // added to the split button before it
        case ElementKind::label: {
            // The box is remembered so that a following combo_box goes under this label; a later
            // label replaces it.
            labelled_box = new QWidget(panel);
            auto* stack = new QVBoxLayout(labelled_box);
            stack->setContentsMargins(4, 4, 4, 4);
            stack->addWidget(new QLabel(text_of(element->label), labelled_box));
            stack->addStretch(1);
            buttons->addWidget(labelled_box);
            break;
        }
        case ElementKind::combo_box: {
            QWidget* holder = labelled_box ? labelled_box : panel;
            QWidget* combo = create_section_combo(holder);
            if (labelled_box)
                static_cast<QVBoxLayout*>(labelled_box->layout())->insertWidget(1, combo);
            else
                buttons->addWidget(combo);
            break;
        }
        }
    }
    auto* title = new QLabel(text_of(caption), panel);
    title->setAlignment(Qt::AlignCenter);
    title->setEnabled(false);
    column->addWidget(title);
    return panel;
}

QAction* RibbonBar::create_action(const RibbonElement& element)
{
    auto* action = new QAction(text_of(element.label), this);
    action->setData(element.id);
    action->setToolTip(text_of(element.label));
    // Only check rules make an action checkable, and apply_command_ui sets the check mark on
    // checkable actions only.
    action->setCheckable(element.rule.kind == RuleKind::check_equals || element.rule.kind == RuleKind::check_nonzero);
    if (element.image != kNoImage)
        action->setIcon(ribbon_image(element.image));
    connect(action, &QAction::triggered, this, [this, id = element.id] { emit command(id); });
    actions_[element.id] = action;
    return action;
}

QWidget* RibbonBar::create_large_button(const RibbonElement& element, QMenu* menu)
{
    auto* button = new QToolButton;
    // The button shows the action's text and icon, and a click triggers the action, which emits
    // command.
    button->setDefaultAction(create_action(element));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kRibbonImageSize, kRibbonImageSize));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (menu) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    return button;
}

QWidget* RibbonBar::create_section_combo(QWidget* parent)
{
    section_combo_ = new QComboBox(parent);
    section_combo_->setEditable(true);
    section_combo_->setInsertPolicy(QComboBox::NoInsert);
    section_combo_->setFixedWidth(kSectionComboWidth);
    section_combo_->setMaxVisibleItems(kComboVisibleItems);
    section_combo_->setFocusPolicy(Qt::ClickFocus);
    // The filter records the text on focus-in and handles Esc, in eventFilter.
    section_combo_->installEventFilter(this);
    // The handler refills this very box, so it runs after the box's own signal has returned. Enter
    // on a text the list holds also activates that item: the two signals of one key send one command.
    auto send = [this] {
        // The first of the two signals sets the flag and queues the command; the second finds the
        // flag set and returns. The queued call clears the flag before it emits.
        if (section_command_pending_)
            return;
        section_command_pending_ = true;
        // The queued connection defers the emit to the event loop, so the handler may refill this
        // box after its signal has returned.
        QMetaObject::invokeMethod(
            this,
            [this] {
                section_command_pending_ = false;
                emit command(ID_SECTION_COMBO);
            },
            Qt::QueuedConnection);
    };
    connect(section_combo_, &QComboBox::activated, this, send);
    connect(section_combo_->lineEdit(), &QLineEdit::returnPressed, this, send);
    return section_combo_;
}

bool RibbonBar::eventFilter(QObject* watched, QEvent* event)
{
    // Focus coming back from the box's own popup list is ignored, so it does not overwrite the
    // text saved before the edit.
    if (watched == section_combo_ && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        text_before_edit_ = section_combo_->currentText();
    // Esc leaves the box as it was before the typing: it shows the plane's position again.
    if (watched == section_combo_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The restore is signal-blocked and sends no command. Returning true consumes Esc so the
        // combo box never sees it.
        set_section_text(text_before_edit_);
        emit keyboard_done();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RibbonBar::set_section_positions(const QStringList& positions)
{
    // The box emits none of its signals while it is cleared and refilled.
    const QSignalBlocker blocker(section_combo_);
    section_combo_->clear();
    section_combo_->addItems(positions);
}

void RibbonBar::set_section_text(const QString& text)
{
    const QSignalBlocker blocker(section_combo_);
    section_combo_->setEditText(text);
}

QString RibbonBar::section_text() const { return section_combo_->currentText(); }

void RibbonBar::create_key_tips()
{
    const auto categories = ribbon_categories();
    for (size_t i = 0; i < categories.size(); ++i) {
        // A category with an empty key tip gets no shortcut.
        if (categories[i].key_tip[0] == '\0')
            continue;
        // For example, key tip "H" gives Alt+H, which selects tab i. This holds because
        // create_categories added the tabs in this same order, and corner widgets are not tabs.
        auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+") + text_of(categories[i].key_tip)), this);
        connect(shortcut, &QShortcut::activated, this, [this, i] { tabs_->setCurrentIndex(int(i)); });
    }
    auto* menu_key = new QShortcut(QKeySequence(QStringLiteral("Alt+") + text_of(kApplicationKeyTip)), this);
    // This relies on create_corner_buttons having already created application_button_.
    connect(menu_key, &QShortcut::activated, application_button_, &QToolButton::showMenu);
}

QAction* RibbonBar::action(int32_t id) const
{
    const auto found = actions_.find(id);
    // An unknown id gives nullptr.
    return found == actions_.end() ? nullptr : found->second;
}

void RibbonBar::apply_command_ui(const CommandSettings& settings)
{
    for (const RibbonElement& element : ribbon_elements()) {
        QAction* target = action(element.id);
        // An element whose id has no action, such as a separator or label that never got one, is
        // skipped.
        if (target == nullptr)
            continue;
        const CommandUi ui = command_ui(element.rule, settings);
        // Blocking signals keeps setChecked from emitting toggled while the state is only being
        // shown.
        const QSignalBlocker blocker(target);
        target->setEnabled(ui.enabled);
        if (target->isCheckable())
            target->setChecked(ui.checked);
    }
}
