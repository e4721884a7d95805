/*
 * Skips an empty slot or a missing device, and releases the buffer only when wait_for_frames
 * returns true.
 */
#include "view/release_slot.h"

#include "view/zemri_view.h"

void release_slot(CZemriView& view, VertexBufferSlot slot)
{
    if (view.renderer.device == VK_NULL_HANDLE || view.vertex_buffers[slot].empty()) {
        return;
    }
    if (view.wait_for_frames()) {
        view.release_vertex_buffer(slot);
    }
}
