// What follows a change of the camera: the overlays placed in pixels (the gizmo's and the origin's
// letters, the dimensions) are built again, the section's facing is taken anew after a turn, every
// image is recorded again, the uniforms are written and one frame is presented. Nothing else is
// rebuilt: the models, the boxes and the axes are drawn in model space by the uniforms.
#include "render/projection.h"
#include "view/navigation_maths.h"
#include "view/release_slot.h"
#include "view/zemri_view.h"

void CZemriView::rebuild_view_overlays()
{
    release_slot(*this, VertexBufferSlot::coordinate_text);
    release_slot(*this, VertexBufferSlot::origin_text);
    release_slot(*this, VertexBufferSlot::dimension_line);
    if (display.show_coordinate) {
        prepare_vertex_buffer_coordinate_text();
    }
    if (display.show_origin) {
        prepare_vertex_buffer_origin_text();
    }
    if (model_set.model_count != 0) {
        prepare_vertex_buffer_dimension();
    }
}

void CZemriView::refresh_after_view_change(bool turned)
{
    rebuild_view_overlays();
    if (turned && model_set.model_count != 0) {
        refresh_axis_view_dir();
    }
    draw_build_cmd_all();
    prepare_update_uniform_buffer();
    ReDraw();
}

void CZemriView::refresh_axis_view_dir()
{
    if (!window_has_area(nav.window_width, nav.window_height)) {
        return;
    }
    // The gizmo's placement as the last uniform update left it.
    const std::array<glm::vec3, 3> directions =
        axis_view_directions(nav.camera.projection, nav.gizmo_camera, decade_length(model_set.union_box.max_size),
                             nav.window_width, nav.window_height);
    for (size_t k = 0; k < directions.size(); ++k) {
        section.axis_view_dir[k] = directions[k];
    }
}

void CZemriView::rebuild_projection()
{
    if (window_has_area(nav.window_width, nav.window_height)) {
        nav.camera.projection =
            orthographic_projection(nav.window_width, nav.window_height, nav.zoom_scale, nav.view_radius);
    }
}
