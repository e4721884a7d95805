/*
 * Carries out the frame's view actions directly on a CZemriView held by reference, and reads the
 * view's settings back into a CommandSettings for the ribbon. Steps that touch renderer buffers
 * first check vulkan_ready, so before the renderer is up only plain fields change. The apply
 * methods write their part of the settings into the view, rebuild and re-record as the passed
 * flags ask, and end with ReDraw; invalidate goes through the function the application supplied.
 */
#include "app/view_actions_on_view.h"

#include "view/release_slot.h"
#include "view/zemri_view.h"

// Copies each field one for one. The two apply methods write these fields back between them,
// except selected_model and the section fields, which are read here and written by neither.
CommandSettings command_settings_of(const CZemriView& view)
{
    CommandSettings s;
    s.selected_model = view.model_set.selected_model;
    s.show_coordinate = view.display.show_coordinate;
    s.show_origin = view.display.show_origin;
    s.display_mode = view.display.display_mode;
    s.bounding_mode = view.display.bounding_mode;
    s.dimension_enabled = view.dimension.dimension_enabled;
    s.dimension_all = view.dimension.dimension_all;
    s.dimension_selected = view.dimension.dimension_selected;
    s.dimension_each = view.dimension.dimension_each;
    s.dimension_fixed = view.dimension.dimension_fixed;
    s.height_direction = view.dimension.height_direction;
    s.section_plane = view.section.section_plane;
    s.section_inverse = view.section.section_inverse;
    s.measure_mode = view.measure.measure_mode;
    s.measure_step = view.measure.measure_step;
    s.draft_axis = view.draft.draft_axis;
    s.draft_inverse = view.draft.draft_inverse;
    s.backface_mode = view.display.backface_mode;
    s.middle_drag_inverse = view.middle_drag_inverse;
    s.wheel_inverse = view.wheel_inverse;
    return s;
}

ViewActionsOnView::ViewActionsOnView(CZemriView& view, std::function<void()> invalidate)
    : view_(view), invalidate_(std::move(invalidate))
{
}

void ViewActionsOnView::release_model_resources()
{
    if (view_.vulkan_ready) {
        view_.clear_for_fit();
    }
}

void ViewActionsOnView::reset_camera() { view_.nav.camera = CameraMatrices{}; }

void ViewActionsOnView::forget_measurement()
{
    // The step is reset whether or not the renderer is up; only releasing the marks needs it.
    view_.measure.measure_step = 0;
    if (view_.vulkan_ready) {
        view_.release_measure_marks();
    }
}

void ViewActionsOnView::resize(int32_t fit) { view_.ReSize(fit); }

void ViewActionsOnView::invalidate()
{
    // An empty invalidate function makes this a no-op.
    if (invalidate_) {
        invalidate_();
    }
}

void ViewActionsOnView::rebuild_for_selection() { view_.rebuild_for_selection(); }

void ViewActionsOnView::rebuild_section_reference_lines()
{
    if (!view_.vulkan_ready) {
        return;
    }
    // The slot is released first so that prepare builds it anew from the plane's current position.
    release_slot(view_, VertexBufferSlot::section_base_line);
    view_.prepare_vertex_buffer_section_base_line_B();
}

void ViewActionsOnView::rebuild_section()
{
    if (!view_.vulkan_ready) {
        return;
    }
    // Clear, prepare and redraw run in this order: the old section results go before the new
    // computation is set up, and ReDraw presents the outcome.
    view_.clear_for_section_compute();
    view_.prepare_for_section_line_compute();
    view_.ReDraw();
}

CommandSettings ViewActionsOnView::settings() { return command_settings_of(view_); }

void ViewActionsOnView::apply_display_settings(const CommandSettings& s, const DisplayRebuilds& rebuilds)
{
    DisplaySettings& display = view_.display;
    display.show_coordinate = s.show_coordinate;
    display.show_origin = s.show_origin;
    display.display_mode = s.display_mode;
    display.bounding_mode = s.bounding_mode;
    DimensionSettings& dimension = view_.dimension;
    dimension.dimension_enabled = s.dimension_enabled;
    dimension.dimension_all = s.dimension_all;
    dimension.dimension_selected = s.dimension_selected;
    dimension.dimension_each = s.dimension_each;
    dimension.dimension_fixed = s.dimension_fixed;
    dimension.height_direction = s.height_direction;

    // A letter slot goes once no frame draws it, and comes back only while its aid is shown.
    if (rebuilds.coordinate_letters) {
        release_slot(view_, VertexBufferSlot::coordinate_text);
        if (display.show_coordinate) {
            view_.prepare_vertex_buffer_coordinate_text();
        }
    }
    if (rebuilds.origin_letters) {
        release_slot(view_, VertexBufferSlot::origin_text);
        if (display.show_origin) {
            view_.prepare_vertex_buffer_origin_text();
        }
    }
    // Dimensions are prepared again without a release first, unlike the letter slots.
    if (rebuilds.dimensions) {
        view_.prepare_vertex_buffer_dimension();
    }
    // Recording follows every prepare so that the recorded images use the rebuilt buffers; ReDraw
    // then presents one frame. Example: show_coordinate turned off with coordinate_letters set
    // releases the coordinate_text slot, prepares nothing in its place, and the re-recorded images
    // no longer draw it.
    view_.draw_build_cmd_all();
    view_.ReDraw();
}

void ViewActionsOnView::apply_mode_settings(const CommandSettings& s, ModeRebuild rebuild)
{
    view_.measure.measure_mode = s.measure_mode;
    view_.measure.measure_step = s.measure_step;
    view_.draft.draft_axis = s.draft_axis;
    // The casts narrow the command's values to the view's uint8_t fields.
    view_.draft.draft_inverse = static_cast<uint8_t>(s.draft_inverse);
    view_.display.backface_mode = s.backface_mode;
    view_.middle_drag_inverse = static_cast<uint8_t>(s.middle_drag_inverse);
    view_.wheel_inverse = static_cast<uint8_t>(s.wheel_inverse);

    // The draft picks drop to -1 even before the renderer is up; only the draft computation needs
    // it.
    const bool draft_changed = rebuild == ModeRebuild::draft || rebuild == ModeRebuild::draft_and_resize;
    if (draft_changed) {
        view_.model_set.draft_pick_model = -1;
        view_.model_set.draft_pick_facet = -1;
        // Both directions are computed, so each side of a facet shows the colour of its own normal.
        if (view_.vulkan_ready) {
            view_.clear_for_draft_compute();
            view_.prepare_for_draft_compute();
        }
    }
    // Only none returns without ReDraw; every other case ends in one frame. Example:
    // draft_and_resize resets the picks, recomputes the draft if the renderer is up, then
    // ReSize(0) rebuilds at the current zoom and ReDraw presents.
    switch (rebuild) {
    case ModeRebuild::none: return;
    case ModeRebuild::rerecord: view_.draw_build_cmd_all(); break;
    case ModeRebuild::resize:
    case ModeRebuild::draft_and_resize: view_.ReSize(0); break;
    case ModeRebuild::draft: break;
    }
    view_.ReDraw();
}

void ViewActionsOnView::apply_3d_mouse_motion(const SpaceMouseSensor* sensor) { view_.apply_3d_mouse_motion(sensor); }

void ViewActionsOnView::fit_from_3d_mouse()
{
    if (!view_.accepts_device_input()) {
        return;
    }
    // ReSize(1) fits the projections to the models before ReDraw presents them.
    view_.ReSize(1);
    view_.ReDraw();
}
