// Per-model box, surface area and enclosed volume, and the two boxes around all models. Boxes are
// single precision; area and volume are accumulated in double and stored as float.
//
// The volume comes from the vertex positions alone: the signed sum of p0 . (p1 x p2) / 6 over the
// facets in the winding order of the file, taken as a magnitude. The normals stored in a file
// are often zero or unrelated to their facets, so they take no part in it.
#include "model/model_set.h"

#include "model/facet_stats.h"

#include <cfloat>
#include <cmath>

namespace {

// Grows box by the model box [min, max] per axis.
void grow_box(Box3& box, glm::vec3 min, glm::vec3 max)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (box.min[axis] > min[axis])
            box.min[axis] = min[axis];
        if (max[axis] > box.max[axis])
            box.max[axis] = max[axis];
    }
}

void finish_box(Box3& box)
{
    box.size = box.max - box.min;
    box.centre = box.size * 0.5f + box.min;
    box.max_size = box.size.x > box.size.y ? box.size.x : box.size.y;
    if (box.size.z > box.max_size)
        box.max_size = box.size.z;
}

} // namespace

void ModelSet::compute_model_stats(int32_t index)
{
    const int64_t n = model_facet_count[index];
    if (n == 0) {
        model_box_min[index] = model_box_max[index] = glm::vec3(0.0f);
        model_box_centre[index] = model_box_size[index] = glm::vec3(0.0f);
        return;
    }
    const FacetStats stats =
        stats_from_read ? *stats_from_read : facet_stats(vertices.data() + kFloatsPerFacet * first_facet(index), n);
    stats_from_read.reset();
    const glm::vec3 min = stats.min;
    const glm::vec3 max = stats.max;
    const glm::vec3 size = max - min;
    model_box_min[index] = min;
    model_box_max[index] = max;
    model_box_size[index] = size;
    model_box_centre[index] = size * 0.5f + min;
    const double area = stats.area;
    const double six_volume = stats.six_volume;
    // A model wound inside out encloses the same volume.
    double volume = std::fabs(six_volume) / 6.0;
    if (n < 4)
        volume = 0.0;
    model_area[index] = static_cast<float>(area);
    model_volume[index] = static_cast<float>(volume);
    model_box_volume[index] = (size.y * size.x) * size.z;
}

void ModelSet::update_boxes()
{
    int32_t flagged = 0;
    int32_t last = -1;
    for (int32_t i = 0; i < model_count; ++i) {
        if (model_in_use[i]) {
            ++flagged;
            last = i;
        }
    }
    union_box.min = glm::vec3(FLT_MAX);
    union_box.max = glm::vec3(-FLT_MAX);
    union_box.centre = union_box.size = glm::vec3(0.0f);
    union_box.max_size = 0.0f;
    if (flagged == 1) {
        union_box.min = model_box_min[last];
        union_box.max = model_box_max[last];
        grow_box(total_box, model_box_min[last], model_box_max[last]);
    } else if (flagged > 1) {
        for (int32_t i = 0; i < model_count; ++i) {
            if (!model_in_use[i])
                continue;
            grow_box(union_box, model_box_min[i], model_box_max[i]);
            grow_box(total_box, model_box_min[i], model_box_max[i]);
        }
    }
    finish_box(total_box);
    finish_box(union_box);
}
