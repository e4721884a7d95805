// The choices of the three picking passes as pure functions. Each pass redraws the scene into the
// select image with colour ids in place of colours:
//   file pass   (kind, model / 256, model mod 256): facets 11, box edges 13, section segments 14,
//               section reference lines (18, 0, axis);
//   facet pass A bits 31-24, 23-16 and 15-8 of the facet index (box edges 0);
//   facet pass B bits 7-0 of the facet index (a box edge's id) in red, and green 255 where the
//               facet was drawn by the back-face instance.
// The boxes come first and write no depth, then the facets (front faces, and back faces while they
// are shown), then the section segments, and in the file pass the reference lines.
#pragma once

#include "render/model_pass_groups.h"
#include "render/renderer_state.h"
#include "shaders/shader_interface.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class PickPass : int32_t {
    file,
    facet_A,
    facet_B,
};

// The instance of the boxes in every pass (lines, depth-tested, no depth write) and of the
// reference lines in the file pass.
inline constexpr int32_t kPickBoxPipeline = 24;
inline constexpr int32_t kPickReferenceLinePipeline = 34;

// The slot of the pass's box variant.
VertexBufferSlot pick_box_slot(PickPass pass);

// One group of facets: per model the pass's push with this normal direction, the facets on
// binding 0 and, in the facet passes, the facets' pick colours on binding 1.
struct PickFacetGroup {
    int32_t pipeline;
    float normal_inverse;

    bool operator==(const PickFacetGroup&) const = default;
};

// The front-face group, then the back-face group while backface_mode is not 0. Pass B pushes +1
// for front faces and -1 for back faces, so that its shader marks the back faces; the others push 0.
std::vector<PickFacetGroup> pick_facet_groups(PickPass pass, int32_t backface_mode);

// The pick colours a pass binds to binding 1 for the facets and for the section segments; none
// in the file pass, whose colour is pushed.
std::optional<VertexBufferSlot> pick_facet_colour_slot(PickPass pass);
std::optional<VertexBufferSlot> pick_segment_colour_slot(PickPass pass);

// The instance of the section segments: the frame's section-line instance (31 depth-tested, 32 over
// everything) in the file pass, and its counterpart reading a colour stream (41, 42) in the others.
int32_t pick_segment_pipeline(PickPass pass, int32_t section_line_pipeline);

// The push block of model k's facets and of its section segments: the file pass pushes the model's
// id with kind 11 or 14; the facet passes push colour 0.
PushConstants pick_facet_push(PickPass pass, int32_t model, const SectionFields& fields, float normal_inverse);
PushConstants pick_segment_push(PickPass pass, int32_t model, const SectionFields& fields);

// The reference lines take their ids from their slot; the push carries the section fields.
PushConstants pick_reference_line_push(const SectionFields& fields);
