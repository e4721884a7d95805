/*
 * Builds the model pass's draw plan as pure functions. model_pass_groups picks one of two builders
 * by section_on; both assemble the list from shared helpers (draft colouring, dark edges,
 * wireframe), and the section builder appends a front and back ghost group once a known display
 * mode has produced its groups. The remaining functions are independent lookups: a colour from a
 * palette entry, the section fields that model_pass_push turns into a push block, the draft stream
 * slot of an instance, the section-line pipeline chosen from the depth that section_normal_depth
 * extracts, and the draft pick range check.
 */
#include "render/model_pass_groups.h"

#include "shaders/uniform_fill.h"

namespace {

// The normal_inverse values of a group; model_pass_push passes them through unchanged.
constexpr float kFront = 1.0f;
constexpr float kBack = -1.0f;

// Pipelines of the two ghost groups that end every row with a section: blended, no depth write.
constexpr int32_t kGhostFrontPipeline = 18;
constexpr int32_t kGhostBackPipeline = 19;

// Every group built here is a non-ghost one; only groups_with_section builds the two ghost groups,
// directly.
ModelPassGroup group(int32_t pipeline, GroupColour colour, float normal_inverse)
{
    return ModelPassGroup{pipeline, colour, normal_inverse, false};
}

// The colour of the back faces: the model colour in back-face mode 1, red in mode 2.
GroupColour back_colour(int32_t backface_mode)
{
    // Callers here use it only when back faces are shown; any mode other than 2, mode 1 included,
    // gives the model colour.
    return backface_mode == 2 ? GroupColour::red : GroupColour::model;
}

void add_draft_groups(std::vector<ModelPassGroup>& groups, bool back_faces)
{
    // Both draft instances take draft_stream, so the colour they push is not used; the back
    // instance is added only when back faces are shown.
    groups.push_back(group(kDraftFrontPipeline, GroupColour::draft_stream, kFront));
    if (back_faces) {
        groups.push_back(group(kDraftBackPipeline, GroupColour::draft_stream, kBack));
    }
}

void add_dark_edges(std::vector<ModelPassGroup>& groups, bool back_faces)
{
    // Callers add these before the face groups, so the dark edges come first in recording order.
    groups.push_back(group(10, GroupColour::dark, kFront));
    if (back_faces) {
        groups.push_back(group(11, GroupColour::dark, kBack));
    }
}

// The draft colours alone while shading, over dark edges in the other modes. False for an
// unknown display mode, which draws nothing.
bool add_draft_colouring(std::vector<ModelPassGroup>& groups, int32_t display_mode, bool back_faces)
{
    // Example: display 2 with back faces gives 15, 16; display 3 with back faces gives 10, 11, 15,
    // 16.
    if (display_mode == 2) {
        add_draft_groups(groups, back_faces);
        return true;
    }
    if (display_mode == 0 || display_mode == 1 || display_mode == 3) {
        add_dark_edges(groups, back_faces);
        add_draft_groups(groups, back_faces);
        return true;
    }
    return false;
}

void add_wireframe(std::vector<ModelPassGroup>& groups, int32_t backface_mode)
{
    // Example: backface_mode 2 gives 1 dimmed front, 2 red back, then 33; backface_mode 0 gives 0,
    // then 33.
    const bool back_faces = backface_mode != 0;
    groups.push_back(group(back_faces ? 1 : 0, GroupColour::dimmed, kFront));
    if (back_faces) {
        groups.push_back(group(2, back_colour(backface_mode), kBack));
    }
    // Nearly invisible faces that write depth, so later depth-tested lines hide behind the model.
    groups.push_back(group(33, GroupColour::model, kFront));
}

std::vector<ModelPassGroup> groups_without_section(int32_t display_mode, int32_t backface_mode, bool draft_on)
{
    const bool back_faces = backface_mode != 0;
    std::vector<ModelPassGroup> groups;
    if (draft_on) {
        // The result of add_draft_colouring is not needed here: an unknown display mode leaves the
        // list empty either way.
        add_draft_colouring(groups, display_mode, back_faces);
        return groups;
    }
    switch (display_mode) {
    case 0:
        add_wireframe(groups, backface_mode);
        break;
    case 1:
        // Hidden line: dimmed edges 5, optional back edges 6, then white faces last on 3, or on 4
        // when back faces are shown.
        groups.push_back(group(5, GroupColour::dimmed, kFront));
        if (back_faces) {
            groups.push_back(group(6, back_colour(backface_mode), kBack));
        }
        groups.push_back(group(back_faces ? 4 : 3, GroupColour::white, kFront));
        break;
    case 2:
        groups.push_back(group(8, GroupColour::model, kFront));
        if (back_faces) {
            groups.push_back(group(9, back_colour(backface_mode), kBack));
        }
        break;
    case 3:
        add_dark_edges(groups, back_faces);
        groups.push_back(group(13, GroupColour::model, kFront));
        if (back_faces) {
            groups.push_back(group(14, back_colour(backface_mode), kBack));
        }
        break;
    // An unknown display mode returns an empty list.
    default:
        break;
    }
    return groups;
}

std::vector<ModelPassGroup> groups_with_section(int32_t display_mode, int32_t backface_mode, bool draft_on)
{
    const bool back_faces = backface_mode != 0;
    std::vector<ModelPassGroup> groups;
    if (draft_on) {
        // An unknown mode returns before the ghosts, so it draws nothing at all.
        if (!add_draft_colouring(groups, display_mode, back_faces)) {
            return groups;
        }
        if (!back_faces) {
            // Without back faces, pipeline 17 adds model-coloured front faces after the draft
            // groups.
            groups.push_back(group(17, GroupColour::model, kFront));
        }
    } else {
        switch (display_mode) {
        case 0:
            add_wireframe(groups, backface_mode);
            break;
        case 1:
            // The back edges are always drawn under a section, and the faces fill without culling.
            groups.push_back(group(5, GroupColour::dimmed, kFront));
            // Unlike back_colour, backface_mode 0 gives dimmed here, because this back group is
            // pushed even with back faces hidden.
            groups.push_back(group(6, backface_mode == 2 ? GroupColour::red : GroupColour::dimmed, kBack));
            groups.push_back(group(4, GroupColour::white, kFront));
            break;
        case 2:
            // Pipelines 7 and 12 serve the section case without back faces; with back faces the
            // same 8 and 13 as without a section are used.
            groups.push_back(group(back_faces ? 8 : 7, GroupColour::model, kFront));
            if (back_faces) {
                groups.push_back(group(9, back_colour(backface_mode), kBack));
            }
            break;
        case 3:
            add_dark_edges(groups, back_faces);
            groups.push_back(group(back_faces ? 13 : 12, GroupColour::model, kFront));
            if (back_faces) {
                groups.push_back(group(14, back_colour(backface_mode), kBack));
            }
            break;
        default:
            // No ghosts for an unknown mode either.
            return groups;
        }
    }
    // Every known mode ends with the ghost pair, front then back, flagged so that model_pass_push
    // negates the section side.
    groups.push_back(ModelPassGroup{kGhostFrontPipeline, GroupColour::ghost, kFront, true});
    groups.push_back(ModelPassGroup{kGhostBackPipeline, GroupColour::ghost, kBack, true});
    return groups;
}

} // namespace

std::vector<ModelPassGroup> model_pass_groups(int32_t display_mode, int32_t backface_mode, bool draft_on,
                                              bool section_on)
{
    return section_on ? groups_with_section(display_mode, backface_mode, draft_on)
                      : groups_without_section(display_mode, backface_mode, draft_on);
}

bool pipeline_has_depth_bias(int32_t pipeline)
{
    // Pipelines 3, 4 and 12 to 17 inclusive, which includes the draft instances 15 and 16.
    return pipeline == 3 || pipeline == 4 || (pipeline >= 12 && pipeline <= 17);
}

glm::vec4 group_colour(GroupColour colour, std::span<const int32_t, 4> palette_entry)
{
    const double red = palette_entry[0];
    const double green = palette_entry[1];
    const double blue = palette_entry[2];
    const double alpha = palette_entry[3];
    const auto channel = [](double value) { return static_cast<float>(value); };
    switch (colour) {
    case GroupColour::model:
    case GroupColour::draft_stream:
        return glm::vec4(channel(red / 255.0), channel(green / 255.0), channel(blue / 255.0), channel(alpha / 255.0));
    case GroupColour::dimmed:
        // Example: entry (200, 100, 50, 255) dimmed gives (120, 60, 30) / 255, about (0.471,
        // 0.235, 0.118), with alpha 1.
        return glm::vec4(channel(red * 0.6 / 255.0), channel(green * 0.6 / 255.0), channel(blue * 0.6 / 255.0),
                         channel(alpha / 255.0));
    case GroupColour::dark:
        // Dark also scales alpha: 255 becomes 76.5 / 255 = 0.3.
        return glm::vec4(channel(red * 0.3 / 255.0), channel(green * 0.3 / 255.0), channel(blue * 0.3 / 255.0),
                         channel(alpha * 0.3 / 255.0));
    case GroupColour::red:
        return glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    case GroupColour::white:
        return glm::vec4(1.0f);
    case GroupColour::ghost:
        return glm::vec4(channel(red / 255.0), channel(green / 255.0), channel(blue / 255.0), 0.1f);
    }
    // Reached only for a value outside the enumerators; it gives transparent black.
    return glm::vec4(0.0f);
}

SectionFields section_fields(int32_t section_plane, bool section_inverse, float section_position,
                             const glm::vec3& union_size)
{
    // Plane 0 means no section: all fields are zero, so side is 0 and negating it for a ghost
    // changes nothing.
    if (section_plane == 0) {
        return SectionFields{};
    }
    return SectionFields{union_size, section_plane, section_position, section_inverse_sign(section_inverse)};
}

PushConstants model_pass_push(const glm::vec4& colour, const SectionFields& fields, float normal_inverse, bool ghost)
{
    // Only the side is negated for a ghost, +1 becoming -1; size, plane and position are pushed as
    // they are.
    const float side = ghost ? -fields.side : fields.side;
    return make_push_constants(colour, fields.size, fields.plane, fields.position, side, normal_inverse);
}

VertexBufferSlot draft_stream_slot(int32_t pipeline, bool draft_inverse)
{
    // Front instance XOR inversion: 15 uninverted reads stl_draft, 16 uninverted reads
    // stl_draft_inv, and inversion swaps both; any pipeline other than 15 counts as the back
    // instance.
    const bool reads_draft = (pipeline == kDraftFrontPipeline) != draft_inverse;
    return reads_draft ? VertexBufferSlot::stl_draft : VertexBufferSlot::stl_draft_inv;
}

int32_t section_line_pipeline(int32_t section_plane, bool section_inverse, float n)
{
    constexpr int32_t depth_tested = 31;
    constexpr int32_t over_everything = 32;
    // For XY and YZ the kept part's cut face looks away from the viewer when n >= 0; ZX keeps
    // the other side of its axis, and inverting the side swaps the two.
    const bool flipped = (section_plane == 3) != section_inverse;
    // Example: plane 1 uninverted with n = 0.2 gives 31, plane 3 uninverted with the same n gives
    // 32; n = 0 is tested in the unflipped case.
    const bool tested = flipped ? n < 0.0f : n >= 0.0f;
    return tested ? depth_tested : over_everything;
}

float section_normal_depth(int32_t section_plane, std::span<const glm::vec3, 3> axis_view_dir)
{
    // Axis indices 0, 1, 2 are X, Y, Z; any other plane gives 0, which section_line_pipeline
    // treats as n >= 0 when unflipped.
    switch (section_plane) {
    case 1:
        return axis_view_dir[2].z;
    case 2:
        return axis_view_dir[0].z;
    case 3:
        return axis_view_dir[1].z;
    default:
        return 0.0f;
    }
}

bool draft_pick_in_range(int32_t pick_model, int32_t pick_facet, int32_t model_count,
                         std::span<const int32_t> model_facet_count)
{
    // Negative indices are rejected first, so the casts below never see a negative value.
    if (pick_model < 0 || pick_facet < 0 || pick_model >= model_count) {
        return false;
    }
    // Guards against a facet-count span shorter than model_count, so the index below stays inside
    // it.
    if (static_cast<size_t>(pick_model) >= model_facet_count.size()) {
        return false;
    }
    return pick_facet < model_facet_count[static_cast<size_t>(pick_model)];
}
