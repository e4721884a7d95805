// The display, box, dimension and height commands of the main frame: each changes the view's
// settings as its rule says (display_command_rules.h), and the view rebuilds what the change made
// stale, records every image again and presents a frame.
#include "app/display_command_rules.h"
#include "app/main_frame.h"
#include "app/ribbon_table.h"
#include "app/view_actions.h"

void CMainFrame::run_display_command(int32_t id)
{
    if (view_actions == nullptr)
        return;
    CommandSettings settings = view_actions->settings();
    const DisplayRebuilds rebuilds = apply_display_command(id, settings);
    view_actions->apply_display_settings(settings, rebuilds);
}

void CMainFrame::OnViewCoordinate() { run_display_command(ID_VIEW_COORDINATE); }
void CMainFrame::OnViewOrigin() { run_display_command(ID_VIEW_ORIGIN); }
void CMainFrame::OnViewWireframe() { run_display_command(ID_VIEW_WIREFRAME); }
void CMainFrame::OnViewHlr() { run_display_command(ID_VIEW_HLR); }
void CMainFrame::OnViewShading() { run_display_command(ID_VIEW_SHADING); }
void CMainFrame::OnViewShadingWire() { run_display_command(ID_VIEW_SHADING_WIRE); }
void CMainFrame::OnViewBoundingAll() { run_display_command(ID_VIEW_BOUNDING_ALL); }
void CMainFrame::OnViewBoundingSel() { run_display_command(ID_VIEW_BOUNDING_SEL); }
void CMainFrame::OnViewBoundingEach() { run_display_command(ID_VIEW_BOUNDING_EACH); }
void CMainFrame::OnViewDimensionEnable() { run_display_command(ID_VIEW_DIMENSION_ENABLE); }
void CMainFrame::OnViewDimensionAll() { run_display_command(ID_VIEW_DIMENSION_ALL); }
void CMainFrame::OnViewDimensionSel() { run_display_command(ID_VIEW_DIMENSION_SEL); }
void CMainFrame::OnViewDimensionEach() { run_display_command(ID_VIEW_DIMENSION_EACH); }
void CMainFrame::OnViewDimensionFix() { run_display_command(ID_VIEW_DIMENSION_FIX); }
void CMainFrame::OnSettingHeightDirectionX() { run_display_command(ID_SETTING_HEIGHT_DIRECTION_X); }
void CMainFrame::OnSettingHeightDirectionY() { run_display_command(ID_SETTING_HEIGHT_DIRECTION_Y); }
void CMainFrame::OnSettingHeightDirectionZ() { run_display_command(ID_SETTING_HEIGHT_DIRECTION_Z); }
