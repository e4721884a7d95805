// The frame's view actions carried out on the view: its clear function, camera, ReSize and
// ReDraw. Before the first paint has brought the renderer up only the camera changes; the first
// paint builds everything from the settings.
#pragma once

#include "app/command_state.h"
#include "app/view_actions.h"

#include <functional>

class CZemriView;

// The view's settings that the ribbon's update rules read.
CommandSettings command_settings_of(const CZemriView& view);

class ViewActionsOnView : public ViewActions {
public:
    // invalidate asks for a paint of the view's window.
    ViewActionsOnView(CZemriView& view, std::function<void()> invalidate);

    void release_model_resources() override;
    void reset_camera() override;
    void forget_measurement() override;
    void resize(int32_t fit) override;
    void invalidate() override;
    void rebuild_for_selection() override;
    void rebuild_section_reference_lines() override;
    void rebuild_section() override;
    CommandSettings settings() override;
    void apply_display_settings(const CommandSettings& settings, const DisplayRebuilds& rebuilds) override;
    void apply_mode_settings(const CommandSettings& settings, ModeRebuild rebuild) override;
    void apply_3d_mouse_motion(const SpaceMouseSensor* sensor) override;
    void fit_from_3d_mouse() override;

private:
    CZemriView& view_;
    std::function<void()> invalidate_;
};
