// Per-model box, surface area and enclosed volume, and the two boxes around all models. Boxes are
// single precision; area and volume are accumulated in double and stored as float.
//
// The volume comes from the vertex positions alone: the signed sum of p0 . (p1 x p2) / 6 over the
// facets in the winding order of the file, taken as a magnitude. The normals stored in a file
// are often zero or unrelated to their facets, so they take no part in it.
#include "model/model_set.h"

#include <cfloat>
#include <cmath>

namespace {

// Takes in v per axis.
void grow(glm::vec3& min, glm::vec3& max, glm::vec3 v)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (v[axis] < min[axis])
            min[axis] = v[axis];
        if (v[axis] > max[axis])
            max[axis] = v[axis];
    }
}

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

glm::vec3 position_at(const float* facet, int vertex) { return {facet[6 * vertex], facet[6 * vertex + 1], facet[6 * vertex + 2]}; }

glm::dvec3 difference(glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 d = a - b; // subtracted in float, then widened
    return {d.x, d.y, d.z};
}

double dot(glm::dvec3 a, glm::dvec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

glm::dvec3 widened(glm::vec3 v) { return {v.x, v.y, v.z}; }

// p0 . (p1 x p2): six times the signed volume of the tetrahedron of the facet and the origin.
double triple_product(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2)
{
    const glm::dvec3 a = widened(p1);
    const glm::dvec3 b = widened(p2);
    const glm::dvec3 cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return dot(widened(p0), cross);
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
    const float* facets = vertices.data() + kFloatsPerFacet * first_facet(index);

    // box over every vertex position, starting from the first one
    glm::vec3 min = position_at(facets, 0);
    glm::vec3 max = min;
    for (int64_t f = 0; f < n; ++f) {
        const float* facet = facets + kFloatsPerFacet * f;
        for (int vertex = 0; vertex < 3; ++vertex)
            grow(min, max, position_at(facet, vertex));
    }
    const glm::vec3 size = max - min;
    model_box_min[index] = min;
    model_box_max[index] = max;
    model_box_size[index] = size;
    model_box_centre[index] = size * 0.5f + min;

    // area, and six times the signed volume; facets without area add to neither
    double area = 0.0;
    double six_volume = 0.0;
    for (int64_t f = 0; f < n; ++f) {
        const float* facet = facets + kFloatsPerFacet * f;
        const glm::vec3 p0 = position_at(facet, 0);
        const glm::vec3 p1 = position_at(facet, 1);
        const glm::vec3 p2 = position_at(facet, 2);
        const glm::dvec3 a = difference(p2, p0);
        const glm::dvec3 b = difference(p1, p0);
        const double ab = dot(a, b);
        const double q = dot(a, a) * dot(b, b) - ab * ab; // squared length of a x b
        if (q > 0.0) {
            area += std::sqrt(q) * 0.5;
            six_volume += triple_product(p0, p1, p2);
        }
    }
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
