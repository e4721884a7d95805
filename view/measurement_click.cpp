// A left click while a measurement mode is on: the file pass is drawn around the release point and
// its 11 x 11 window read back; the candidates found there are named by the two facet passes;
// the mode's next pick is resolved from them (view/measure_click.h), the result computed and
// listed, the marks built again and the view redrawn.
#include "render/pick_pass_groups.h"
#include "view/measure_click.h"
#include "view/measure_result.h"
#include "view/pick_candidates.h"
#include "view/release_slot.h"
#include "view/view_host.h"
#include "view/zemri_view.h"

#include <array>
#include <span>

namespace {

// The window of colour ids one picking pass drew around (x, y); every pixel (0, 0, 0), which
// names nothing, when the pass could not run.
PickWindow read_pass_window(CZemriView& view, PickPass pass, int32_t x, int32_t y, const PixelRegion& region)
{
    PickWindow pixels;
    pixels.fill(PickPixel{0, 0, 0});
    if (view.run_pick_pass(pass, region)) {
        view.glReadPixels_color_B(x, y, view.nav.window_width, view.nav.window_height, &pixels);
    }
    return pixels;
}

} // namespace

bool CZemriView::measurement_click(int32_t x, int32_t y)
{
    // The reference lines' pick variant is drawn where the lines are now.
    release_slot(*this, VertexBufferSlot::section_base_line_B_pick_file);
    prepare_vertex_buffer_section_base_line_B_pick_file();

    // The passes draw only the window read back; the rest of the select image stays white.
    const PixelRegion region = clipped_window(x, y, kPickWindowHalf, nav.window_width, nav.window_height);
    const PickWindow file = read_pass_window(*this, PickPass::file, x, y, region);
    std::array<PickCandidate, kMaxPickCandidates> candidates;
    const int32_t count = collect_pick_candidates(file, model_set.model_count, candidates);
    if (count == 0) {
        // A click into empty space after a finished measurement clears it.
        if (clear_finished_measurement(measure)) {
            release_measure_marks();
            ReSize(0);
            ReDraw();
        }
        return false;
    }

    // Both facet passes cover the candidates' pixels: one read of the window after each.
    const PickWindow pass_a = read_pass_window(*this, PickPass::facet_A, x, y, region);
    const PickWindow pass_b = read_pass_window(*this, PickPass::facet_B, x, y, region);
    const std::span<PickCandidate> found(candidates.data(), static_cast<size_t>(count));
    for (PickCandidate& candidate : found) {
        const PickOffset offset{candidate.dx, candidate.dy};
        assign_candidate_facet(candidate, window_pixel(pass_a, offset), window_pixel(pass_b, offset));
    }

    const MeasureScene scene{model_set,
                             nav.camera,
                             nav.window_width,
                             nav.window_height,
                             display.bounding_mode,
                             section.section_plane,
                             section.section_position};
    resolve_measure_click(measure, result, scene, glm::vec2(static_cast<float>(x), static_cast<float>(y)), found);
    compute_measure_result();
    rebuild_measure_marks();
    // The resize records every image again, with the marks the new step shows.
    ReSize(0);
    ReDraw();
    return true;
}

void CZemriView::compute_measure_result()
{
    if (measure.measure_mode == 0) {
        return;
    }
    ::compute_measure_result(measure, result, history);
    if (host != nullptr) {
        host->append_measurement_result();
    }
}
