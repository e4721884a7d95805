// The view's keys and the 3D mouse's motion. A key of the table runs its action, then the view is
// laid out again (fitted for Home and F) and one frame is presented; Esc with no measurement
// running ends the program instead. A motion sample turns, pans and zooms at once, then refreshes
// the view as a mouse turn does.
#include "platform/space_mouse.h"
#include "render/projection.h"
#include "shaders/uniform_fill.h"
#include "view/key_table.h"
#include "view/measure_click.h"
#include "view/space_mouse_motion.h"
#include "view/zemri_view.h"
#include "view/zoom_steps.h"

namespace {

// The section's facing after a key turned the view, from the gizmo placed as the turned view will
// place it.
void refresh_facing_after_key(CZemriView& view)
{
    if (view.model_set.model_count == 0) {
        return;
    }
    view.nav.gizmo_camera.view = gizmo_view(view.nav.camera.view, view.display.gizmo_axis_length);
    view.refresh_axis_view_dir();
}

} // namespace

void CZemriView::OnKeyDown(int32_t virtual_key)
{
    const KeyAction action = key_action(virtual_key);
    switch (action.kind) {
    case KeyActionKind::none:
        return;
    case KeyActionKind::escape:
        if (!take_back_measure_pick(measure)) {
            return end_program();
        }
        // The marks stay in their slots: the recording of the resize draws only what the step
        // taken back shows.
        break;
    case KeyActionKind::fit:
        break;
    case KeyActionKind::zoom:
        nav.zoom_scale = bounded_zoom_scale(nav.zoom_scale, nav.zoom_scale * action.zoom_factor, nav.view_radius);
        break;
    case KeyActionKind::front_view:
        nav.camera.view = glm::mat4(1.0f);
        refresh_facing_after_key(*this);
        break;
    case KeyActionKind::turn:
        nav.camera.view = key_turn(action, nav.view_radius) * nav.camera.view;
        refresh_facing_after_key(*this);
        break;
    }
    ReSize(action.fit);
    ReDraw();
}

void CZemriView::end_program()
{
    // Work still queued on the device must not meet a driver being torn down at exit.
    if (renderer.device != VK_NULL_HANDLE) {
        vkDeviceWaitIdle(renderer.device);
    }
    exit_process(0);
}

bool CZemriView::accepts_device_input() const
{
    return vulkan_ready && commands_recorded && !painting && !ui->showing_message() &&
           window_has_area(nav.window_width, nav.window_height);
}

void CZemriView::apply_3d_mouse_motion(const SpaceMouseSensor* sensor)
{
    if (sensor == nullptr || !accepts_device_input()) {
        return;
    }
    const SpaceMouseMove move =
        apply_space_mouse_sample(nav.camera.view, nav.zoom_scale, nav.view_radius, sensor->sample());
    if (!move.moves) {
        return;
    }
    nav.camera.view = move.view;
    nav.zoom_scale = move.zoom_scale;
    rebuild_projection();
    refresh_after_view_change(true);
}
