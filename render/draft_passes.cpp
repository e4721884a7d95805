// The draft colouring: the two compute passes that colour every facet by its draft angle against
// the draft direction (the programs compute the colours; the passes record, submit and wait), and
// the gradation bar with its labels at the window's top-right corner.
//
// The draft pass writes the colours of the facets' own normals into slot `stl_draft`, the inverse
// pass those of the reversed normals into `stl_draft_inv`. The model pass draws front faces from
// one and back faces from the other (the two swapped while the direction is inverted), so both
// passes run whenever the colours are computed: each side of a facet shows the colour of its own
// normal.
#include "view/zemri_view.h"

#include "overlays/gradation_bar.h"
#include "shaders/uniform_fill.h"

#include <span>

void CZemriView::run_draft_pass(ComputePipelineIndex pipeline, bool flip_normals)
{
    // The programs reverse the normals while the block's draftRange.w is 1. The block holds the
    // value of `draft_inverse`; for the other pass it holds the other value until the pass is done.
    const glm::ivec4 kept = ubo.draftRange;
    const glm::ivec4 wanted = draft_range(flip_normals);
    if (wanted == kept) {
        return run_compute_pass(pipeline, nullptr);
    }
    if (!wait_for_frames()) {
        return;
    }
    ubo.draftRange = wanted;
    write_main_uniform_blocks();
    run_compute_pass(pipeline, nullptr);
    ubo.draftRange = kept;
    write_main_uniform_blocks();
}

void CZemriView::prepare_vertex_buffer_stl_draft_compute_shader()
{
    constexpr std::u16string_view description = u"頂点バッファの作成 (STL-勾配色)";
    trace(TraceArrow::enter, u"4-4-F-1b", u"prepare_vertex_buffer_stl_draft_compute_shader", description);
    run_draft_pass(compute_draft, false);
    trace(TraceArrow::leave, u"4-4-F-1b", u"prepare_vertex_buffer_stl_draft_compute_shader", description);
}

void CZemriView::prepare_vertex_buffer_stl_draft_inv_compute_shader()
{
    constexpr std::u16string_view description = u"頂点バッファの作成 (STL-勾配色-inv)";
    trace(TraceArrow::enter, u"4-4-F-2b", u"prepare_vertex_buffer_stl_draft_inv_compute_shader", description);
    run_draft_pass(compute_draft_inv, true);
    trace(TraceArrow::leave, u"4-4-F-2b", u"prepare_vertex_buffer_stl_draft_inv_compute_shader", description);
}

void CZemriView::run_draft_passes()
{
    if (model_set.model_count == 0 || draft.draft_axis == 0) {
        return;
    }
    // The pass of the chosen direction first, then the one the back faces show.
    if (draft.draft_inverse) {
        prepare_vertex_buffer_stl_draft_inv_compute_shader();
        prepare_vertex_buffer_stl_draft_compute_shader();
    } else {
        prepare_vertex_buffer_stl_draft_compute_shader();
        prepare_vertex_buffer_stl_draft_inv_compute_shader();
    }
}

void CZemriView::prepare_vertex_buffer_draft_gradationbar()
{
    upload_step(u"4-4-G-1", u"prepare_vertex_buffer_draft_gradationbar", u"頂点バッファの作成（勾配グラデーション）",
                gradation_bar_vertices(draft.gradation_width, draft.gradation_height), kUsageVertex,
                VertexBufferSlot::draft_gradationbar);
}

void CZemriView::prepare_vertex_buffer_draft_gradationbar_text()
{
    const GradationLabels labels =
        gradation_bar_labels(std::span<const GlyphMetrics, kGlyphCount>(font_times14.glyphs), draft.gradation_width,
                             draft.gradation_height);
    gradationbar_glyph_count = labels.glyph_count;
    upload_step(u"4-4-G-2", u"prepare_vertex_buffer_draft_gradationbar_text",
                u"頂点バッファの作成（勾配グラデーションバー (文字)）", labels.vertices, kUsageVertex,
                VertexBufferSlot::draft_gradationbar_text);
}
