// The choices the recording of the model pass makes, as pure functions: which pipeline instances
// draw the models for a display mode, back-face mode, draft colouring and section, with which
// colour and normal direction; the colours of a model from its palette entry; the section fields
// of the push block; the draft stream an instance reads; the pipeline of the section lines; and
// whether a draft pick still names a facet of the loaded models.
#pragma once

#include "render/renderer_state.h"
#include "shaders/shader_interface.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

// The colour a group pushes for model k, from palette entry k mod 8.
enum class GroupColour : int32_t {
    model,        // the palette colour
    dimmed,       // red, green and blue x 0.6
    dark,         // all four channels x 0.3
    red,          // (1, 0, 0, 0)
    white,        // (1, 1, 1, 1)
    ghost,        // the palette colour with alpha 0.1
    draft_stream, // the colours come from the draft stream; the pushed colour is not used
};

// One draw group of the model pass: per model, push the colour and the fields, bind the facets
// (and the draft stream for instances 15 and 16) and draw the model's facets.
struct ModelPassGroup {
    int32_t pipeline;     // instance index
    GroupColour colour;
    float normal_inverse; // +1 front faces, -1 back faces
    bool ghost;           // pushes the opposite section side, so the removed part shows faintly

    bool operator==(const ModelPassGroup&) const = default;
};

// Pipeline instances that read the draft colours as a second vertex stream.
inline constexpr int32_t kDraftFrontPipeline = 15;
inline constexpr int32_t kDraftBackPipeline = 16;

// The groups of the model pass in recording order. display_mode 0 wireframe, 1 hidden line,
// 2 shading, 3 shading with wire; backface_mode 0 hidden, 1 model colour, 2 red. Any other
// display mode draws nothing.
std::vector<ModelPassGroup> model_pass_groups(int32_t display_mode, int32_t backface_mode, bool draft_on,
                                              bool section_on);

// Whether an instance sets the depth bias right after it is bound.
bool pipeline_has_depth_bias(int32_t pipeline);

// The RGBA colour of a group for a palette entry (red, green, blue, alpha in 0..255).
// The 0.6 and 0.3 products are formed in double precision.
glm::vec4 group_colour(GroupColour colour, std::span<const int32_t, 4> palette_entry);

// The section fields every push of the model pass carries: zeros without a section; with one,
// the extents of the box around all models, the plane, its position and the kept side s (+1, or
// -1 while inverted).
struct SectionFields {
    glm::vec3 size = glm::vec3(0.0f);
    int32_t plane = 0;
    float position = 0.0f;
    float side = 0.0f;
};
SectionFields section_fields(int32_t section_plane, bool section_inverse, float section_position,
                             const glm::vec3& union_size);

// The push block of one draw: colour, section fields (with the opposite side for a ghost) and
// normal direction.
PushConstants model_pass_push(const glm::vec4& colour, const SectionFields& fields, float normal_inverse,
                              bool ghost);

// The draft colour slot an instance reads: the front-face instance reads the draft colours, the
// back-face one the inverse colours, the other way round while the draft direction is inverted.
VertexBufferSlot draft_stream_slot(int32_t pipeline, bool draft_inverse);

// The pipeline of the section lines: 31 tests depth, 32 draws over everything. n is the depth
// component of the screen direction of the plane's normal axis (positive pointing away from the
// viewer). The lines are depth-tested when the cut face of the kept part looks away from the viewer.
int32_t section_line_pipeline(int32_t section_plane, bool section_inverse, float n);

// The depth component of the plane's normal axis in axis_view_dir: Z for XY, X for YZ, Y for ZX.
float section_normal_depth(int32_t section_plane, std::span<const glm::vec3, 3> axis_view_dir);

// Whether the draft pick names an existing facet: the model is loaded and the facet lies inside it.
// A pick left from models loaded earlier fails this and is not drawn.
bool draft_pick_in_range(int32_t pick_model, int32_t pick_facet, int32_t model_count,
                         std::span<const int32_t> model_facet_count);
