// The section outline of every loaded model, kept in the store for picking and measuring, and
// the single-facet query of the measurement picks. Both apply cut_facet (section_cut.h).
#include "model/model_set.h"
#include "model/section_cut.h"

namespace {

// Two end points of three floats each.
constexpr size_t kFloatsPerSegment = 6;

// The per-model pass: one segment at most per facet, in facet order.
void section_model(ModelSet& store, int32_t model_index, int cut_axis, float position)
{
    // The tolerance comes from the union box, so every model is cut with the same tolerance; e.g.
    // a union box 200 units along the cut axis gives 200 × 1e-5 = 0.002. The union box must be
    // current before a section is computed.
    const float tolerance = section_tolerance(store.union_box.size[cut_axis]);
    const size_t facet_count = static_cast<size_t>(store.model_facet_count[model_index]);
    std::vector<float>& segments = store.section_segments[model_index];
    // Sized for the worst case of one segment per facet, so the writes below never need to grow
    // the vector.
    segments.resize(kFloatsPerSegment * facet_count);
    const float* facet = store.vertices.data() + store.first_facet(model_index) * kFloatsPerFacet;
    int32_t count = 0;
    // Segments are packed in facet order without gaps; the facet a segment came from is not kept.
    for (size_t f = 0; f < facet_count; ++f, facet += kFloatsPerFacet) {
        glm::vec3 start;
        glm::vec3 end;
        if (cut_facet(std::span<const float, 18>(facet, 18), cut_axis, position, tolerance, start, end)) {
            float* out = segments.data() + kFloatsPerSegment * static_cast<size_t>(count);
            out[0] = start.x;
            out[1] = start.y;
            out[2] = start.z;
            out[3] = end.x;
            out[4] = end.y;
            out[5] = end.z;
            ++count;
        }
    }
    // Trimmed to the segments found, e.g. 1000 facets of which 40 are cut leave 240 floats.
    segments.resize(kFloatsPerSegment * static_cast<size_t>(count));
    store.section_segment_count[model_index] = count;
}

// The cut of one picked facet; false with both points at the origin when it yields no segment
// or when the pick names a facet the store no longer holds.
bool section_facet(const ModelSet& store, int32_t model_index, int32_t facet_index, int cut_axis, float position,
                   glm::vec3& start, glm::vec3& end)
{
    start = glm::vec3(0.0f);
    end = glm::vec3(0.0f);
    // Range checks come before first_facet is used, so a pick naming a model or facet the store no
    // longer holds returns false instead of reading outside the arrays.
    if (model_index < 0 || model_index >= store.model_count || facet_index < 0
        || facet_index >= store.model_facet_count[model_index]) {
        return false;
    }
    const size_t base = static_cast<size_t>(store.first_facet(model_index) + facet_index) * kFloatsPerFacet;
    // Also false when the vertex array holds fewer floats than the facet counts imply.
    if (base + kFloatsPerFacet > store.vertices.size()) {
        return false;
    }
    const float tolerance = section_tolerance(store.union_box.size[cut_axis]);
    glm::vec3 a;
    glm::vec3 b;
    if (!cut_facet(std::span<const float, 18>(store.vertices.data() + base, 18), cut_axis, position, tolerance, a, b)) {
        return false;
    }
    start = a;
    end = b;
    return true;
}

} // namespace

bool ModelSet::compute_section(int32_t plane_type, float position)
{
    // With no models the call succeeds and leaves section_segment_total as it was.
    if (model_count == 0) {
        return true;
    }
    section_segment_total = 0;
    // An unknown plane type reports false after the total is reset, leaving each model's segments
    // as they were.
    if (cut_axis_of_plane(plane_type) < 0) {
        return false;
    }
    for (int32_t i = 0; i < model_count; ++i) {
        // Type 1 cuts along z, 2 along x, and the default, which here can only be 3, along y.
        switch (plane_type) {
        case 1:
            section_model_z(i, position);
            break;
        case 2:
            section_model_x(i, position);
            break;
        default:
            section_model_y(i, position);
            break;
        }
        section_segment_total += section_segment_count[i];
    }
    // The pick quads are built in a second pass, each the rectangle around one model's segment end
    // points in the plane, all zeros for a model with no segment.
    for (int32_t i = 0; i < model_count; ++i) {
        section_pick_quad_of(section_segments[i], plane_type, section_pick_quad[i]);
    }
    return true;
}

// Always returns true; the plane-to-axis mapping is taken from cut_axis_of_plane.
bool ModelSet::section_model_z(int32_t model_index, float position)
{
    section_model(*this, model_index, cut_axis_of_plane(1), position);
    return true;
}

bool ModelSet::section_model_x(int32_t model_index, float position)
{
    section_model(*this, model_index, cut_axis_of_plane(2), position);
    return true;
}

bool ModelSet::section_model_y(int32_t model_index, float position)
{
    section_model(*this, model_index, cut_axis_of_plane(3), position);
    return true;
}

bool ModelSet::section_facet_z(int32_t model_index, int32_t facet_index, float position, glm::vec3& start, glm::vec3& end) const
{
    // False both when the facet is not cut and when the pick is out of range, with start and end
    // left at the origin.
    return section_facet(*this, model_index, facet_index, cut_axis_of_plane(1), position, start, end);
}

bool ModelSet::section_facet_x(int32_t model_index, int32_t facet_index, float position, glm::vec3& start, glm::vec3& end) const
{
    return section_facet(*this, model_index, facet_index, cut_axis_of_plane(2), position, start, end);
}

bool ModelSet::section_facet_y(int32_t model_index, int32_t facet_index, float position, glm::vec3& start, glm::vec3& end) const
{
    return section_facet(*this, model_index, facet_index, cut_axis_of_plane(3), position, start, end);
}
