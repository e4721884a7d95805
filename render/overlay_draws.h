// Which overlays a recording draws over the models, in their fixed order, as a pure function of the
// view's settings: the gizmo and its letters, the origin axes and their letters, the caption, the
// gradation bar and its labels, the measurement marks, the boxes, the dimensions and the section
// pick surface. Each draw names its pipeline instance, slot, vertex range, viewport and push block;
// the recorder binds and draws it only where its slot holds a buffer large enough for the range.
#pragma once

#include "render/renderer_state.h"
#include "shaders/shader_interface.h"
#include "view/view_settings.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Where an overlay is drawn.
enum class OverlayViewport : int32_t {
    full_window,     // the whole window
    gizmo_square,    // the (2L + 60)-pixel square at the top-left corner, scissored to it
    gradation_panel, // the panel at the top-right corner, scissored to the whole window
};

struct OverlayDraw {
    int32_t order;     // 1 gizmo ... 11 section pick surface
    int32_t pipeline;  // instance index
    VertexBufferSlot slot;
    uint32_t first;    // first vertex
    uint32_t count;    // vertices
    OverlayViewport viewport;
    bool pushes;       // whether the draw pushes `push` first
    PushConstants push;

    bool operator==(const OverlayDraw&) const = default;
};

// What the overlay recording reads besides the settings records.
struct OverlayScene {
    int32_t model_count = 0;
    int32_t selected_model = -1;
    glm::vec3 union_size = glm::vec3(0.0f); // extents of the box around all models
    int32_t logo_glyph_count = 0;
    int32_t gradationbar_glyph_count = 0;
};

// The draws in recording order, those of no vertices included. The dimension ranges follow the
// first of: all models, the selected model (while one is selected), each model; the label ranges
// come from the label lengths (three per box), counted over the entries there are.
std::vector<OverlayDraw> overlay_draws(const DisplaySettings& display, const DimensionSettings& dimension,
                                       const DraftSettings& draft, const MeasureState& measure,
                                       const SectionSettings& section, const OverlayScene& scene);

// The vertices of the box slots drawn for a bounding mode: 1 the box of all models (24 from 0), 2
// the selected model's box (24 from 24, only while a model is selected), 3 every model's box (24
// per model from 48). Nothing for mode 0 or without models. The picking passes draw the same
// range of their box variants.
struct BoxRange {
    uint32_t first;
    uint32_t count;

    bool operator==(const BoxRange&) const = default;
};
std::optional<BoxRange> box_draw_range(int32_t bounding_mode, int32_t selected_model, int32_t model_count);

// Bytes per vertex of a slot's vertex format, for the slots the overlays draw; 0 for the others.
uint32_t overlay_vertex_stride(VertexBufferSlot slot);

// Whether a draw may be recorded: it has vertices, its slot holds a buffer, and the range lies
// inside the bytes the buffer was created with. An empty slot, a zero count or a range past the
// buffer is never bound or drawn.
bool overlay_draw_fits(const OverlayDraw& draw, const GpuBuffer& slot);
