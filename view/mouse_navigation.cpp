// Mouse navigation: a left drag turns the scene about the pivot, a right drag pans, a middle drag
// and the wheel zoom, a left drag with Ctrl (or the 3D mouse's key standing in for it) moves the
// section plane, and a right click re-centres the view on the surface point under the cursor.
// Each move applies only the motion since the previous one. Motion while the window has no area is
// ignored: the turn and the section steps divide by the window's size.
#include "model/section_cut.h"
#include "render/projection.h"
#include "view/gesture.h"
#include "view/navigation_maths.h"
#include "view/release_slot.h"
#include "view/section_drag.h"
#include "view/view_host.h"
#include "view/zemri_view.h"
#include "view/zoom_steps.h"

#include <limits>

namespace {

bool has_area(const CZemriView& view) { return window_has_area(view.nav.window_width, view.nav.window_height); }

void pan(CZemriView& view, int32_t dx, int32_t dy)
{
    glm::mat4& v = view.nav.camera.view;
    v[3].x += static_cast<float>(dx) * view.nav.zoom_scale;
    v[3].y -= static_cast<float>(dy) * view.nav.zoom_scale;
    view.refresh_after_view_change(false);
}

void rotate(CZemriView& view, int32_t dx, int32_t dy)
{
    NavigationState& n = view.nav;
    n.camera.view = mouse_drag_turn(dx, dy, n.window_width, n.window_height, n.view_radius) * n.camera.view;
    view.refresh_after_view_change(true);
}

void zoom(CZemriView& view, int32_t dy)
{
    NavigationState& n = view.nav;
    const float step = middle_drag_zoom_step(dy, n.window_height, view.middle_drag_inverse != 0);
    n.zoom_scale = bounded_zoom_scale(n.zoom_scale, zoomed_scale(n.zoom_scale, step), n.view_radius);
    view.rebuild_projection();
    view.refresh_after_view_change(false);
}

// Moves the section plane along its normal axis, held within the box of all models, and computes
// the section lines for the new position. With no model there is no box to hold it in: it stays.
void drag_section(CZemriView& view, int32_t dx, int32_t dy)
{
    SectionSettings& s = view.section;
    const ModelSet& m = view.model_set;
    const int32_t axis = cut_axis_of_plane(s.section_plane);
    if (axis >= 0 && m.model_count != 0) {
        s.section_position = dragged_section_position(s.section_position, dx, dy,
                                                      {s.section_drag_step[0], s.section_drag_step[1]},
                                                      m.union_box.min[axis], m.union_box.max[axis]);
    }
    if (view.host != nullptr) {
        view.host->fill_section_combo();
        view.host->set_section_combo_text();
    }
    release_slot(view, VertexBufferSlot::section_base_line);
    view.prepare_vertex_buffer_section_base_line_B();
    view.clear_for_section_compute();
    view.commands_recorded = 0;
    view.prepare_for_section_line_compute();
    view.ReDraw();
}

} // namespace

void CZemriView::compute_section_drag_steps()
{
    const int32_t axis = cut_axis_of_plane(section.section_plane);
    if (axis < 0 || !has_area(*this)) {
        return;
    }
    const float decade = decade_length(model_set.union_box.max_size);
    const std::array<glm::vec2, 3> vectors = axis_screen_vectors(nav.camera, decade, nav.window_width, nav.window_height);
    const std::array<float, 2> steps = section_drag_steps(vectors[static_cast<size_t>(axis)], decade);
    section.section_drag_step[0] = steps[0];
    section.section_drag_step[1] = steps[1];
}

void CZemriView::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (host != nullptr) {
        host->capture_mouse();
        host->select_model_line(model_set.selected_model == -1 ? -1 : model_set.selected_model + 1);
    }
    input = after_press(input, MouseButton::left, x, y, (flags & kControlFlag) != 0);
    if (section.section_plane != 0) {
        compute_section_drag_steps();
    }
}

void CZemriView::OnMButtonDown(uint32_t, int32_t x, int32_t y)
{
    if (host != nullptr) {
        host->capture_mouse();
    }
    input = after_press(input, MouseButton::middle, x, y, false);
}

void CZemriView::OnRButtonDown(uint32_t, int32_t x, int32_t y)
{
    if (host != nullptr) {
        host->capture_mouse();
    }
    input = after_press(input, MouseButton::right, x, y, false);
}

void CZemriView::OnMButtonUp(uint32_t, int32_t, int32_t)
{
    if (host != nullptr) {
        host->release_mouse();
    }
    input = after_release(input);
}

void CZemriView::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if (!has_area(*this)) {
        return;
    }
    const bool ctrl = (flags & kControlFlag) != 0 || (host != nullptr && host->space_mouse_ctrl_held());
    const MoveStep step = next_move(input, x, y, ctrl);
    input = step.input;
    if (step.section_steps) {
        compute_section_drag_steps();
    }
    if (step.hide_tooltip && host != nullptr) {
        host->hide_tooltip();
    }
    switch (step.gesture) {
    case Gesture::pan:
        return pan(*this, step.dx, step.dy);
    case Gesture::rotate:
        return rotate(*this, step.dx, step.dy);
    case Gesture::zoom:
        return zoom(*this, step.dy);
    case Gesture::section:
        return drag_section(*this, step.dx, step.dy);
    case Gesture::none:
        return;
    }
}

void CZemriView::OnMouseWheel(uint32_t, int32_t delta, int32_t, int32_t)
{
    // A steady clock: a change of the wall clock must not make a slow notch look fast.
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    const float seconds = last_wheel ? std::chrono::duration<float>(now - *last_wheel).count()
                                     : std::numeric_limits<float>::infinity();
    last_wheel = now;
    if (!has_area(*this)) {
        return;
    }
    const float step = wheel_zoom_step(delta, seconds, wheel_inverse != 0);
    nav.zoom_scale = bounded_zoom_scale(nav.zoom_scale, zoomed_scale(nav.zoom_scale, step), nav.view_radius);
    rebuild_projection();
    refresh_after_view_change(false);
}

void CZemriView::OnRButtonUp(uint32_t, int32_t x, int32_t y)
{
    if (host != nullptr) {
        host->release_mouse();
    }
    if (model_set.model_count == 0) {
        input = after_release(input);
        return;
    }
    if (input.click && has_area(*this)) {
        if (section.section_plane != 0) {
            recompute_section_picksurface();
            draw_build_cmd_all();
            prepare_update_uniform_buffer();
            ReDraw();
        }
        float depth = 1.0f;
        glReadPixels_depth(x, y, nav.window_width, nav.window_height, &depth);
        nav.camera.view = recentred_view(nav.camera.projection, nav.camera.view, x, y, depth, nav.window_width,
                                         nav.window_height, nav.view_radius);
        if (host != nullptr) {
            host->set_cursor_position(nav.window_width / 2, nav.window_height / 2);
        }
    }
    input = after_release(input);
    release_slot(*this, VertexBufferSlot::origin_text);
    release_slot(*this, VertexBufferSlot::dimension_line);
    if (display.show_origin) {
        prepare_vertex_buffer_origin_text();
    }
    prepare_vertex_buffer_dimension();
    draw_build_cmd_all();
    prepare_update_uniform_buffer();
    ReDraw();
}
