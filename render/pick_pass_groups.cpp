/*
 * Turns a picking pass into what its recorder needs: the box slot, the front and back facet
 * instances, the colour-stream slots, the section-segment instance and the push blocks. The file
 * pass carries the model's id in the pushed colour, built from pick_file_bytes; the facet passes
 * push colour 0 and bind a pick-colour slot on binding 1 instead. The functions switch on or index
 * by the PickPass value.
 */
#include "render/pick_pass_groups.h"

#include "view/pick_ids.h"

#include <glm/vec4.hpp>

namespace {

// The frame's depth-tested section-line instance; in the facet passes it maps to the depth-tested
// colour-stream instance 41, and any other section-line instance maps to 42.
constexpr int32_t kDepthTestedSegments = 31;
constexpr int32_t kColouredDepthTestedSegments = 41;
constexpr int32_t kColouredSegmentsOverEverything = 42;

// Front and back instances of each pass.
struct FacetInstances {
    int32_t front;
    int32_t back;
};
// Indexed by the PickPass value, so the rows follow the enum order file, facet_A, facet_B; each
// front instance culls back faces and each back instance culls front faces.
constexpr FacetInstances kFacetInstances[] = {{35, 36}, {37, 38}, {39, 40}};

// The model's file-pass id: the three bytes from pick_file_bytes, each through pick_channel, with
// alpha 0.
glm::vec4 file_pass_colour(int32_t kind, int32_t model)
{
    const PickPixel bytes = pick_file_bytes(kind, model);
    return glm::vec4(pick_channel(bytes.red), pick_channel(bytes.green), pick_channel(bytes.blue), 0.0f);
}

} // namespace

VertexBufferSlot pick_box_slot(PickPass pass)
{
    switch (pass) {
    case PickPass::file: return VertexBufferSlot::bounding_pick_file;
    case PickPass::facet_A: return VertexBufferSlot::bounding_pick_facet_A;
    case PickPass::facet_B: return VertexBufferSlot::bounding_pick_facet_B;
    }
    // Reached only by a value outside the three enumerators.
    return VertexBufferSlot::bounding_pick_file;
}

std::vector<PickFacetGroup> pick_facet_groups(PickPass pass, int32_t backface_mode)
{
    const FacetInstances instances = kFacetInstances[static_cast<int32_t>(pass)];
    const bool marks_back_faces = pass == PickPass::facet_B;
    // Example: facet_B with back faces shown gives {39, +1} then {40, -1}; the file pass with
    // backface_mode 0 gives just {35, 0}.
    std::vector<PickFacetGroup> groups{{instances.front, marks_back_faces ? 1.0f : 0.0f}};
    if (backface_mode != 0) {
        groups.push_back({instances.back, marks_back_faces ? -1.0f : 0.0f});
    }
    return groups;
}

std::optional<VertexBufferSlot> pick_facet_colour_slot(PickPass pass)
{
    switch (pass) {
    case PickPass::file: return std::nullopt;
    case PickPass::facet_A: return VertexBufferSlot::stl_pick_facet_A;
    case PickPass::facet_B: return VertexBufferSlot::stl_pick_facet_B;
    }
    return std::nullopt;
}

std::optional<VertexBufferSlot> pick_segment_colour_slot(PickPass pass)
{
    switch (pass) {
    case PickPass::file: return std::nullopt;
    case PickPass::facet_A: return VertexBufferSlot::sectionLine_pick_facet_A;
    case PickPass::facet_B: return VertexBufferSlot::sectionLine_pick_facet_B;
    }
    return std::nullopt;
}

int32_t pick_segment_pipeline(PickPass pass, int32_t section_line_pipeline)
{
    if (pass == PickPass::file) {
        return section_line_pipeline;
    }
    // Example: 31 becomes 41 and 32 becomes 42.
    return section_line_pipeline == kDepthTestedSegments ? kColouredDepthTestedSegments
                                                         : kColouredSegmentsOverEverything;
}

PushConstants pick_facet_push(PickPass pass, int32_t model, const SectionFields& fields, float normal_inverse)
{
    // Only the file pass pushes an id; the facet passes read their colours from binding 1.
    const glm::vec4 colour = pass == PickPass::file ? file_pass_colour(pick_facet, model) : glm::vec4(0.0f);
    return model_pass_push(colour, fields, normal_inverse, false);
}

PushConstants pick_segment_push(PickPass pass, int32_t model, const SectionFields& fields)
{
    const glm::vec4 colour = pass == PickPass::file ? file_pass_colour(pick_section_segment, model) : glm::vec4(0.0f);
    return model_pass_push(colour, fields, 0.0f, false);
}

PushConstants pick_reference_line_push(const SectionFields& fields)
{
    return model_pass_push(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), fields, 0.0f, false);
}
