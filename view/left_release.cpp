// The release of the left button: the end of a drag snaps the view exactly onto a standard view
// when it is already close to one; a click picks what lies under the cursor (left_click_picks.cpp)
// or, while a measurement mode is on, measures there (measurement_click.cpp).
#include "render/projection.h"
#include "view/gesture.h"
#include "view/left_click.h"
#include "view/navigation_maths.h"
#include "view/standard_views.h"
#include "view/view_host.h"
#include "view/zemri_view.h"

void CZemriView::OnLButtonUp(uint32_t, int32_t x, int32_t y)
{
    if (host != nullptr) {
        host->release_mouse();
    }
    if (model_set.model_count == 0) {
        input.ctrl_drag = 0;
        input = after_release(input);
        return;
    }
    switch (left_release_action(input.click != 0, draft.draft_axis, measure.measure_mode, section.section_plane,
                                input.ctrl_drag != 0)) {
    case LeftRelease::end_drag: end_left_drag(); break;
    case LeftRelease::draft_pick:
        if (pick_draft_facet(x, y)) {
            end_left_drag();
        }
        break;
    case LeftRelease::measure_click:
        // A click that found nothing to measure ends the release there.
        if (measurement_click(x, y)) {
            end_left_drag();
        }
        break;
    case LeftRelease::nothing: break; // Ctrl with a measurement, or a section drag that did not move
    case LeftRelease::model_pick: pick_model(x, y); break;
    }
    input = after_release(input);
}

void CZemriView::end_left_drag()
{
    if (!input.button_down || input.ctrl_drag != 0 || dimension.snap_to_standard_view == 0) {
        return;
    }
    if (window_has_area(nav.window_width, nav.window_height)) {
        const float decade = decade_length(model_set.union_box.max_size);
        const std::optional<ViewAngles> standard =
            standard_view_near(axis_screen_vectors(nav.camera, decade, nav.window_width, nav.window_height));
        if (standard) {
            set_view_orientation(standard->x, standard->y, standard->z);
        }
    }
    prepare_update_uniform_buffer();
    rebuild_view_overlays();
    draw_build_cmd_all();
    ReDraw();
}

void CZemriView::set_view_orientation(double ax, double ay, double az)
{
    nav.camera.view = oriented_view(nav.camera.view, nav.view_radius, ViewAngles{ax, ay, az});
}
