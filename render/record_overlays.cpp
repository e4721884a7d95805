// Recording of the overlays over the models, in the same render pass: each draw of the list that
// overlay_draws chooses opens a block of its pipeline, sets its viewport, pushes where it pushes,
// binds its slot and draws its range. A draw whose slot is empty, whose count is 0 or whose range
// lies past the slot's buffer is left out: the slots of later builders stay empty until they run.
#include "overlays/axis_aids.h"
#include "render/debug_labels.h"
#include "render/overlay_draws.h"
#include "view/zemri_view.h"

#include <algorithm>

namespace {

constexpr int32_t kPickSurfaceOrder = 11;

VkViewport viewport_of(float x, float width, float height)
{
    VkViewport viewport{};
    viewport.x = x;
    viewport.width = width;
    viewport.height = height;
    viewport.maxDepth = 1.0f;
    return viewport;
}

// The gizmo's square and the gradation panel: their own viewport; the gizmo also its own scissor,
// kept inside the window.
void set_overlay_viewport(const CZemriView& view, VkCommandBuffer cmd, OverlayViewport kind)
{
    const int32_t w = view.nav.window_width;
    const int32_t h = view.nav.window_height;
    if (kind == OverlayViewport::gizmo_square) {
        const int32_t square = gizmo_viewport_size(view.display.gizmo_axis_length);
        const VkViewport viewport = viewport_of(0.0f, static_cast<float>(square), static_cast<float>(square));
        vkCmdSetViewport(cmd, 0, 1, &viewport);
        VkRect2D scissor{};
        scissor.extent = {static_cast<uint32_t>(std::min(square, w)), static_cast<uint32_t>(std::min(square, h))};
        vkCmdSetScissor(cmd, 0, 1, &scissor);
    } else if (kind == OverlayViewport::gradation_panel) {
        const DraftSettings& d = view.draft;
        const VkViewport viewport = viewport_of(static_cast<float>(w - d.gradation_width),
                                                static_cast<float>(d.gradation_width),
                                                static_cast<float>(d.gradation_height));
        vkCmdSetViewport(cmd, 0, 1, &viewport);
    }
}

} // namespace

void CZemriView::record_overlays(VkCommandBuffer cmd)
{
    OverlayScene scene;
    scene.model_count = model_set.model_count;
    scene.selected_model = model_set.selected_model;
    scene.union_size = model_set.union_box.size;
    scene.logo_glyph_count = logo_glyph_count;
    scene.gradationbar_glyph_count = gradationbar_glyph_count;
    for (const OverlayDraw& draw : overlay_draws(display, dimension, draft, measure, section, scene)) {
        const GpuBuffer& slot = vertex_buffers[draw.slot];
        if (!overlay_draw_fits(draw, slot)) {
            continue;
        }
        const bool labelled = debug_switch && draw.order != kPickSurfaceOrder;
        if (labelled) {
            begin_label(renderer, cmd, "ActualDraw", 0.4f, 0.3f, 0.2f, 0.1f);
        }
        open_block(cmd, draw.pipeline);
        set_overlay_viewport(*this, cmd, draw.viewport);
        if (draw.pushes) {
            push_constants(cmd, draw.push);
        }
        const VkDeviceSize offset = 0;
        vkCmdBindVertexBuffers(cmd, 0, 1, &slot.buffer, &offset);
        vkCmdDraw(cmd, draw.count, 1, draw.first, 0);
        if (labelled) {
            end_label(renderer, cmd);
        }
    }
}
