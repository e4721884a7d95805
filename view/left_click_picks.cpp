// The picks of a left click: a picking pass drawn into the select image and the pixels under the
// cursor read back. The model pick selects the model there (or near it) and shows its file name;
// the draft pick, while draft colouring is on, outlines the facet there and shows its draft angle.
#include "render/pick_pass_groups.h"
#include "render/projection.h"
#include "view/left_click.h"
#include "view/view_host.h"
#include "view/zemri_view.h"

#include <cmath>
#include <span>

bool CZemriView::run_pick_pass(PickPass pass, const PixelRegion& region)
{
    RendererState& r = renderer;
    // A pass draws with the images, framebuffers and descriptor sets of the last rebuild.
    if (!vulkan_ready || !commands_recorded || r.pick_cmd == VK_NULL_HANDLE ||
        r.select_framebuffer == VK_NULL_HANDLE || r.swapchain_images.empty() ||
        !window_has_area(nav.window_width, nav.window_height)) {
        return false;
    }
    // Only the pixels the caller reads are drawn: the device skips the fragments elsewhere.
    pick_region = clipped_region(region, nav.window_width, nav.window_height);
    if (pick_region.empty()) {
        return false;
    }
    // No frame draws the pick colours, so their slots are filled only when a pass first needs them.
    prepare_pick_colour_slots();
    // The last pass has finished (ReDraw_pick_file waited for it), so its buffer may be recorded again.
    switch (pass) {
    case PickPass::file: draw_build_cmd_select_file(r.pick_cmd); break;
    case PickPass::facet_A: draw_build_cmd_select_facet_A(r.pick_cmd); break;
    case PickPass::facet_B: draw_build_cmd_select_facet_B(r.pick_cmd); break;
    }
    ReDraw_pick_file();
    return true;
}

PickPixel CZemriView::read_pick_pixel(int32_t x, int32_t y)
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    glReadPixels_color_A(x, y, nav.window_width, nav.window_height, &red, &green, &blue);
    return PickPixel{static_cast<int32_t>(red), static_cast<int32_t>(green), static_cast<int32_t>(blue)};
}

void CZemriView::pick_model(int32_t x, int32_t y)
{
    ModelSet& m = model_set;
    // The release point and the neighbours the search may read. Where none lies in the window,
    // nothing is read and no model is selected.
    const PixelRegion searched = clipped_window(x, y, kModelSearchDistance, nav.window_width, nav.window_height);
    if (!searched.empty() && !run_pick_pass(PickPass::file, searched)) {
        return;
    }
    m.selected_model = find_picked_model(x, y, nav.window_width, nav.window_height, m.model_count,
                                         [this](int32_t u, int32_t v) { return read_pick_pixel(u, v); });
    rebuild_for_selection();
    if (host == nullptr) {
        return;
    }
    if (m.selected_model != -1) {
        host->show_tooltip(x, y, host->file_name_of(m.model_path[static_cast<size_t>(m.selected_model)]));
    }
    host->select_model_line(m.selected_model == -1 ? -1 : m.selected_model + 1);
}

bool CZemriView::pick_draft_facet(int32_t x, int32_t y)
{
    ModelSet& m = model_set;
    // A miss forgets the pick; nothing is recorded again, so an outline drawn before stays until
    // the next recording.
    const auto miss = [&m] {
        m.draft_pick_model = -1;
        m.draft_pick_facet = -1;
        return false;
    };
    const PixelRegion release_point = clipped_window(x, y, 0, nav.window_width, nav.window_height);
    if (!run_pick_pass(PickPass::file, release_point)) {
        return miss();
    }
    const PickPixel file = read_pick_pixel(x, y);
    if (!draft_pick_kind_accepted(file, m.model_count)) {
        return miss();
    }
    run_pick_pass(PickPass::facet_A, release_point);
    const PickPixel pass_a = read_pick_pixel(x, y);
    run_pick_pass(PickPass::facet_B, release_point);
    const PickPixel pass_b = read_pick_pixel(x, y);
    const std::optional<DraftPickTarget> target =
        draft_pick_target(file, pass_a, pass_b, m.model_count,
                          std::span<const int32_t>(m.model_facet_count.data(), m.model_facet_count.size()));
    if (!target) {
        return miss();
    }
    m.draft_pick_model = target->model;
    m.draft_pick_facet = target->facet;
    const float angle = m.draft_angle_of_facet(target->model, target->facet, target->from_behind, draft.draft_axis,
                                               draft.draft_inverse != 0);
    draft.draft_marker_colour = draft_marker_colour(angle, display.display_mode, m.draft_marker_low, m.draft_marker_high);
    ReSize(0);
    ReDraw();
    // A facet without area and without a usable normal has no angle: no tip rather than "-nan°".
    if (host != nullptr && std::isfinite(angle)) {
        host->show_tooltip(x, y, draft_angle_text(angle));
    }
    return true;
}
