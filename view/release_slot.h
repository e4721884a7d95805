// Releasing one vertex-buffer slot outside the clear functions, as commands do between frames. A
// frame still in flight may read the slot's buffer, so the release waits for both frame slots.
#pragma once

#include "render/renderer_state.h"

class CZemriView;

// Waits until no submitted frame can still read the slot, then releases its buffer and memory.
// Does nothing to an empty slot or before the renderer is up.
void release_slot(CZemriView& view, VertexBufferSlot slot);
