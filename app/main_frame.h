// The main window: the ribbon at the top, the view in the middle, the output pane docked at the
// bottom and a status bar with the operation hint. Every ribbon command arrives here by its id and
// goes to its handler; the handlers reach the view through its model store and `view_actions`.
#pragma once

#include "app/command_state.h"
#include "app/output_wnd.h"
#include "app/qt_ui_services.h"
#include "app/save_name.h"

#include <QMainWindow>
#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CZemriView;
class FileDialogProvider;
class QLabel;
class QSocketNotifier;
class SpaceMouseDevice;
class SpaceMouseKeyboard;
class SpaceMouseSensor;
class QStatusBar;
class RibbonBar;
class ViewActions;
struct ModelSet;
struct SectionSettings;

// The status bar's operation hint; the blanks are ideographic spaces.
inline constexpr const char* kStatusHint =
    "操作方法　：　【回転】左ドラッグ　　【移動】右ドラッグ　　【拡縮】中央ドラッグorホイール　　【中心】右クリック　　"
    "【断面移動】Ctrl+左ドラッグ";
inline constexpr const char* kFrameTitle = "Zemri V2";

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Puts the view's window, in its container, into the middle of the frame. The view has the
    // keyboard whenever no other widget of the frame took it by a click (the section position
    // box, a list of the output pane), and takes it back from them after every ribbon command,
    // click on a ribbon tab, and Enter or Esc in the position box.
    void set_view_window(QWidget* container, QWindow* view_window);
    // The widget of the frame that holds the keyboard lets it go to the view.
    void give_view_the_keyboard();
    // The view's tool tip, which every command and drop hides as it starts: what it names may change.
    void set_view_tip(QWidget* tip) { view_tip_ = tip; }
    // Replaces the file dialogs (tests answer them); nullptr restores Qt's own.
    void set_file_dialogs(FileDialogProvider* dialogs);
    FileDialogProvider& file_dialogs();
    QtUiServices& ui_services() { return ui_services_; }

    // Where the update rules read the view's settings; until set, the view's start values.
    void set_command_settings_source(std::function<CommandSettings()> source);
    // Sets every button's check mark and enabled state; runs whenever the event loop goes idle.
    void update_command_ui();

    // Runs the handler of a command id. A handler's failure is shown and leaves the program running.
    void run_command(int32_t id);
    // Whether an id has a command handler here, and that handler's name.
    static bool has_command_handler(int32_t id);
    static std::string command_handler_of(int32_t id);

    // Loads the dropped files in drop order; a failure is shown and leaves the program running.
    void drop_files(const std::vector<std::u16string>& paths);
    void OnDropFiles(const std::vector<std::u16string>& paths);
    // What the about command shows: the application object's about box.
    void set_about_handler(std::function<void()> handler) { about_handler_ = std::move(handler); }

    // Switches the visual style and stores it as "ApplicationLook".
    void OnApplicationLook(int32_t id);

    // ---- section position box (section_commands.cpp) ----
    // Lists the positions of the models' range on the plane's normal axis; nothing while no plane
    // is chosen.
    void fill_section_combo();
    // Shows the plane's position as the box's text; nothing while no plane is chosen.
    void set_section_combo_text();

    // The view; set once by the application's start-up.
    CZemriView* view = nullptr;
    // The view's model store, set together with the view.
    ModelSet* model_set = nullptr;
    // What the commands do to the view's renderer and camera, set together with the view.
    ViewActions* view_actions = nullptr;
    // The view's section plane, side and position, set together with the view.
    SectionSettings* section_settings = nullptr;
    // The visual style; the frame reads it from the profile and stores every change there.
    int32_t app_look = 0;

    // ---- 3D mouse (app/space_mouse_commands.cpp) ----
    // Creates the device, subscribes to its events and connects; always succeeds (without a daemon
    // there is simply no device). uninit disconnects; false when nothing was connected.
    bool init_3d_mouse();
    bool uninit_3d_mouse();
    // Finds the keys labelled "left" and "right" (in any case).
    void on_device_change();
    // One motion sample: the view moves.
    void on_sensor_input();
    // A key released: the "left" key fits the view.
    void on_3d_key_up(int32_t key);
    // The sensor and keyboard while connected, else null; the key numbers, -1 until found.
    SpaceMouseSensor* sensor = nullptr;
    SpaceMouseKeyboard* keyboard = nullptr;
    int32_t left_key = -1;
    int32_t right_key = -1;
    // Watches the daemon's socket on this thread; null while there is nothing to watch.
    QSocketNotifier* space_mouse_notifier = nullptr;

    RibbonBar* ribbon_bar = nullptr;
    QStatusBar* status_bar = nullptr;
    COutputWnd* output_pane = nullptr;
    QLabel* status_pane = nullptr;
    QString status_text;

public slots:
    void OnAppExit();
    void OnAppAbout();
    void OnFileOpenStl();
    void OnFileSaveStl();
    void OnFileSaveStlAscii();
    void OnFileSaveStlBinary();
    void OnFileSaveIges();
    void OnViewClear();
    void OnViewFit();
    void OnViewCoordinate();
    void OnViewOrigin();
    void OnViewWireframe();
    void OnViewHlr();
    void OnViewShading();
    void OnViewShadingWire();
    void OnViewBoundingAll();
    void OnViewBoundingSel();
    void OnViewBoundingEach();
    void OnViewDimensionEnable();
    void OnViewDimensionAll();
    void OnViewDimensionSel();
    void OnViewDimensionEach();
    void OnViewDimensionFix();
    void OnSettingHeightDirectionX();
    void OnSettingHeightDirectionY();
    void OnSettingHeightDirectionZ();
    void OnSectionXy();
    void OnSectionYz();
    void OnSectionZx();
    void OnSectionInverse();
    void OnSectionCombo();
    void OnMeasurePoint();
    void OnMeasureDistanceA();
    void OnMeasureDistanceB();
    void OnMeasureDistanceC();
    void OnMeasureRadius();
    void OnMeasureDiameter();
    void OnMeasureAngleA();
    void OnMeasureAngleB();
    void OnMeasureAngleC();
    void OnDraftX();
    void OnDraftY();
    void OnDraftZ();
    void OnDraftInverse();
    void OnSettingBackfaceHidden();
    void OnSettingBackfaceModel();
    void OnSettingBackfaceRed();
    void OnSettingMouseCenterA();
    void OnSettingMouseCenterB();
    void OnSettingMouseWheelA();
    void OnSettingMouseWheelB();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void create_ribbon();
    void create_status_bar();
    void create_output_pane();
    void create_view_placeholder();
    void save_selected(SaveFormat format);
    void empty_store();
    void reset_for_first_model();
    void load_model(const std::u16string& path);
    void open_model(const std::u16string& path);
    void rebuild_for_selected_model();
    // The section commands' steps (section_commands.cpp).
    void switch_section_plane(int32_t plane);
    void rebuild_section_reference_lines();
    void rebuild_section();
    // Changes the view's settings as a display command does and has the view rebuild and redraw.
    void run_display_command(int32_t id);
    // Changes the view's settings as a measure, draft, back-face or mouse-direction command does,
    // switches the output pane's tab, stores a mouse direction and has the view rebuild and redraw.
    void run_mode_command(int32_t id);

    // No widget of the frame but the view's container holds the keyboard.
    bool view_has_the_keyboard() const;
    void hide_view_tip();
    // After a command or drop that may have shown a dialog: the main window takes the activation
    // back when the X server left it the keyboard but Qt believes no window of the program active.
    void take_back_the_activation();

    void read_3d_mouse();
    void stop_watching_3d_mouse();

    std::unique_ptr<SpaceMouseDevice> space_mouse_;
    QtUiServices ui_services_;
    std::unique_ptr<FileDialogProvider> own_file_dialogs_;
    FileDialogProvider* file_dialogs_ = nullptr;
    std::function<CommandSettings()> command_settings_source_;
    std::function<void()> about_handler_;
    QMetaObject::Connection idle_connection_;
    QPointer<QWindow> view_window_;
    QPointer<QWidget> view_tip_;
};
