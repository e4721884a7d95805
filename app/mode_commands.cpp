// The measure, draft, back-face and mouse-direction commands of the main frame: each changes the
// view's settings as its rule says (mode_command_rules.h), brings the output pane's tab to the
// front where the rule names one, stores a mouse direction in the profile at once, and has the
// view rebuild and present what the change needs.
#include "app/main_frame.h"
#include "app/mode_command_rules.h"
#include "app/profile.h"
#include "app/ribbon_table.h"
#include "app/view_actions.h"

#include <QTabWidget>

void CMainFrame::run_mode_command(int32_t id)
{
    if (view_actions == nullptr)
        return;
    CommandSettings settings = view_actions->settings();
    const ModeEffects effects = apply_mode_command(id, settings);
    if (effects.tab != OutputTab::unchanged)
        output_pane->tabs->setCurrentIndex(static_cast<int>(effects.tab));
    if (effects.stored == StoredMouseSetting::middle_drag)
        write_profile_int(kSettingsSection, kMouseMiddleInverseEntry, settings.middle_drag_inverse);
    if (effects.stored == StoredMouseSetting::wheel)
        write_profile_int(kSettingsSection, kMouseWheelInverseEntry, settings.wheel_inverse);
    view_actions->apply_mode_settings(settings, effects.rebuild);
}

void CMainFrame::OnMeasurePoint() { run_mode_command(ID_MEASURE_POINT); }
void CMainFrame::OnMeasureDistanceA() { run_mode_command(ID_MEASURE_DISTANCE_A); }
void CMainFrame::OnMeasureDistanceB() { run_mode_command(ID_MEASURE_DISTANCE_B); }
void CMainFrame::OnMeasureDistanceC() { run_mode_command(ID_MEASURE_DISTANCE_C); }
void CMainFrame::OnMeasureRadius() { run_mode_command(ID_MEASURE_RADIUS); }
void CMainFrame::OnMeasureDiameter() { run_mode_command(ID_MEASURE_DIAMETER); }
void CMainFrame::OnMeasureAngleA() { run_mode_command(ID_MEASURE_ANGLE_A); }
void CMainFrame::OnMeasureAngleB() { run_mode_command(ID_MEASURE_ANGLE_B); }
void CMainFrame::OnMeasureAngleC() { run_mode_command(ID_MEASURE_ANGLE_C); }
void CMainFrame::OnDraftX() { run_mode_command(ID_DRAFT_X); }
void CMainFrame::OnDraftY() { run_mode_command(ID_DRAFT_Y); }
void CMainFrame::OnDraftZ() { run_mode_command(ID_DRAFT_Z); }
void CMainFrame::OnDraftInverse() { run_mode_command(ID_DRAFT_INVERSE); }
void CMainFrame::OnSettingBackfaceHidden() { run_mode_command(ID_SETTING_BACKFACE_HIDDEN); }
void CMainFrame::OnSettingBackfaceModel() { run_mode_command(ID_SETTING_BACKFACE_MODEL); }
void CMainFrame::OnSettingBackfaceRed() { run_mode_command(ID_SETTING_BACKFACE_RED); }
void CMainFrame::OnSettingMouseCenterA() { run_mode_command(ID_SETTING_MOUSE_CENTER_A); }
void CMainFrame::OnSettingMouseCenterB() { run_mode_command(ID_SETTING_MOUSE_CENTER_B); }
void CMainFrame::OnSettingMouseWheelA() { run_mode_command(ID_SETTING_MOUSE_WHEEL_A); }
void CMainFrame::OnSettingMouseWheelB() { run_mode_command(ID_SETTING_MOUSE_WHEEL_B); }
