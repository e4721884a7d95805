// What the frame's commands do to the view beyond its model store: the renderer's resources of the
// loaded models, the main camera, the rebuild and the repaint. The application supplies the view's
// own; a frame without a view leaves these steps out.
#pragma once

#include "app/command_state.h"
#include "app/display_command_rules.h"
#include "app/mode_command_rules.h"

#include <cstdint>

class SpaceMouseSensor;

class ViewActions {
public:
    virtual ~ViewActions() = default;
    // Releases the renderer's resources of the loaded models.
    virtual void release_model_resources() = 0;
    // Sets the main camera's projection, view and both model matrices to the identity.
    virtual void reset_camera() = 0;
    // Forgets the measurement in progress and lets its marks go: its picks lay on models that are
    // gone. The mode stays; the rows listed so far stay too.
    virtual void forget_measurement() = 0;
    // New projections for the window: fitted to the models (fit 1) or at the current zoom (0);
    // everything drawn is rebuilt. Nothing is presented.
    virtual void resize(int32_t fit) = 0;
    // Asks for a paint of the view's window, which presents the rebuilt picture.
    virtual void invalidate() = 0;
    // After a click on the model list changed the selected model: what shows the selection (boxes
    // and dimensions) is built again and a frame is presented.
    virtual void rebuild_for_selection() = 0;

    // ---- section commands ----
    // The section reference lines (and their pick variant) built again at the plane's position.
    virtual void rebuild_section_reference_lines() = 0;
    // The section lines computed again for the plane, side and position; a frame is presented.
    virtual void rebuild_section() = 0;
    // The view's settings that the ribbon shows and the display commands change.
    virtual CommandSettings settings() = 0;
    // After a display command: its display, box, dimension and height settings are written into
    // the view, what the change made stale is rebuilt, every image recorded again and a frame
    // presented. Before the first paint only the settings are written.
    virtual void apply_display_settings(const CommandSettings& settings, const DisplayRebuilds& rebuilds) = 0;
    // After a measure, draft, back-face or mouse-direction command: its settings are written into
    // the view and the view rebuilds as the command asks (a draft command also forgets the facet
    // picked in draft mode). Before the first paint only the settings are written.
    virtual void apply_mode_settings(const CommandSettings& settings, ModeRebuild rebuild) = 0;
    // A motion sample of the 3D mouse's sensor moves the view; ignored while the view cannot take
    // input (before its first paint, while it loads or while a message box waits).
    virtual void apply_3d_mouse_motion(const SpaceMouseSensor* sensor) = 0;
    // The 3D mouse's fit key: the view is fitted to the models and presented, under the same rule.
    virtual void fit_from_3d_mouse() = 0;
};
