// After the selected model changed (a click on the model list or a model pick in the view): what
// shows the selection is built again, the selected model's box with its three pick variants and
// the dimensions, and a frame is presented.
#include "view/release_slot.h"
#include "view/zemri_view.h"

namespace {

constexpr VertexBufferSlot kSelectionSlots[] = {
    VertexBufferSlot::bounding,
    VertexBufferSlot::bounding_pick_file,
    VertexBufferSlot::bounding_pick_facet_A,
    VertexBufferSlot::bounding_pick_facet_B,
    VertexBufferSlot::dimension_line,
};

} // namespace

void CZemriView::rebuild_for_selection()
{
    if (!vulkan_ready) {
        return;
    }
    // Frames in flight may still draw the old selection's buffers: each release waits for them.
    for (const VertexBufferSlot slot : kSelectionSlots) {
        release_slot(*this, slot);
    }
    prepare_vertex_buffer_bounding();
    prepare_vertex_buffer_bounding_pick_file();
    prepare_vertex_buffer_bounding_pick_facet_A();
    prepare_vertex_buffer_bounding_pick_facet_B();
    if (model_set.model_count != 0) {
        prepare_vertex_buffer_dimension();
    }
    ReSize(0);
    ReDraw();
}
