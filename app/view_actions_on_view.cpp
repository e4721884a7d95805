#include "app/view_actions_on_view.h"

#include "view/release_slot.h"
#include "view/zemri_view.h"

namespace {

// What shows the selected model: its box with the three pick variants, and the dimension lines.
constexpr VertexBufferSlot kSelectionSlots[] = {
    VertexBufferSlot::bounding,
    VertexBufferSlot::bounding_pick_file,
    VertexBufferSlot::bounding_pick_facet_A,
    VertexBufferSlot::bounding_pick_facet_B,
    VertexBufferSlot::dimension_line,
};

} // namespace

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

void ViewActionsOnView::resize(int32_t fit) { view_.ReSize(fit); }

void ViewActionsOnView::invalidate()
{
    if (invalidate_) {
        invalidate_();
    }
}

void ViewActionsOnView::rebuild_for_selection()
{
    if (!view_.vulkan_ready) {
        return;
    }
    // Frames in flight may still draw the old selection's buffers: each release waits for them.
    for (const VertexBufferSlot slot : kSelectionSlots) {
        release_slot(view_, slot);
    }
    // The box and dimension builders run here.
    view_.ReSize(0);
    view_.ReDraw();
}
