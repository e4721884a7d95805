/*
 * Fills the box overlay array. bounding_box_array places the all-models box, the selected model's
 * box and one box per model at fixed offsets of kBoxFloats. put_box walks kBoxEdges to write each
 * edge from the box's min and max, colouring both ends through edge_colour. Only the colours
 * depend on the policy, so the geometry is the same in every pass.
 */
#include "overlays/bounding_boxes.h"

#include "overlays/coloured_vertex.h"
#include "view/pick_ids.h"

// X and Y edges are stored with the first other axis changing fastest, and Z edges with the
// second, so only the Z ids come in storage order. Each id still equals 4 axis + 2 first + second.
const std::array<BoxEdge, kEdgesPerBox> kBoxEdges = {{
    {0, false, false, 0},
    {0, true, false, 2},
    {0, false, true, 1},
    {0, true, true, 3},
    {1, false, false, 4},
    {1, true, false, 6},
    {1, false, true, 5},
    {1, true, true, 7},
    {2, false, false, 8},
    {2, false, true, 9},
    {2, true, false, 10},
    {2, true, true, 11},
}};

namespace {

// The two axes other than a, in the order x, y, z.
std::array<int32_t, 2> other_axes(int32_t a)
{
    return a == 0 ? std::array<int32_t, 2>{1, 2} : a == 1 ? std::array<int32_t, 2>{0, 2} : std::array<int32_t, 2>{0, 1};
}

glm::vec3 pick_colour(const PickPixel& bytes)
{
    return glm::vec3(pick_channel(bytes.red), pick_channel(bytes.green), pick_channel(bytes.blue));
}

// A box edge reads as the box's model in the file pass and as the facet id e (0 in the high 24
// bits, e in the low 8) in the two facet passes.
glm::vec3 edge_colour(BoxColourPolicy policy, const glm::vec3& display_colour, int32_t model_index, int32_t edge_id)
{
    switch (policy) {
    case BoxColourPolicy::display: return display_colour;
    case BoxColourPolicy::pick_file: return pick_colour(pick_file_bytes(pick_box_edge, model_index));
    case BoxColourPolicy::pick_facet_A: return pick_colour(pick_facet_a_bytes(static_cast<uint32_t>(edge_id)));
    case BoxColourPolicy::pick_facet_B: return pick_colour(pick_facet_b_bytes(static_cast<uint32_t>(edge_id), false));
    }
    // A value outside the four enumerators falls through the switch to black.
    return glm::vec3(0.0f);
}

// Writes the 24 vertices of one box at out.
void put_box(float* out, const glm::vec3& min, const glm::vec3& max, BoxColourPolicy policy,
             const glm::vec3& display_colour, int32_t model_index)
{
    for (const BoxEdge& edge : kBoxEdges) {
        const std::array<int32_t, 2> others = other_axes(edge.axis);
        glm::vec3 from;
        // Example: edge {1, true, false, 6} has other axes x and z, so it runs at x = max.x, z =
        // min.z from min.y to max.y. Every component of from is set before it is used.
        from[others[0]] = edge.first_at_max ? max[others[0]] : min[others[0]];
        from[others[1]] = edge.second_at_max ? max[others[1]] : min[others[1]];
        glm::vec3 to = from;
        from[edge.axis] = min[edge.axis];
        to[edge.axis] = max[edge.axis];
        const glm::vec3 colour = edge_colour(policy, display_colour, model_index, edge.id);
        out = put_coloured_vertex(out, from, colour);
        out = put_coloured_vertex(out, to, colour);
    }
}

} // namespace

std::vector<float> bounding_box_array(const ModelSet& models, BoxColourPolicy policy, const glm::vec3& display_colour)
{
    std::vector<float> out(kBoxArrayFloats, 0.0f);
    const int32_t count = models.model_count;
    if (count <= 0) {
        return out;
    }
    // Box 0 passes model index 0 and box 1 the selected index, so in the file pass box 0 reads as
    // model 0 and box 1 as the selected model, the same as that model's own box at selected + 2.
    put_box(&out[0], models.total_box.min, models.total_box.max, policy, display_colour, 0);
    const int32_t selected = models.selected_model;
    if (selected >= 0 && selected < count) {
        put_box(&out[kBoxFloats], models.model_box_min[selected], models.model_box_max[selected], policy,
                display_colour, selected);
    }
    for (int32_t i = 0; i < count && i < kMaxModels; ++i) {
        put_box(&out[static_cast<size_t>(i + 2) * kBoxFloats], models.model_box_min[i], models.model_box_max[i], policy,
                display_colour, i);
    }
    return out;
}
