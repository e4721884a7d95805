// Places models straight into a store, as a successful load would leave it, without reading a
// file: for the tests of the writers and the facet geometry.
#pragma once

#include "model/model_set.h"

#include <glm/common.hpp>

#include <algorithm>
#include <span>
#include <vector>

namespace model_placement {

// Appends one model (18 floats per facet) as the next model and selects it; the union box is
// recomputed over the positions of every placed model.
inline void place_model(ModelSet& store, std::span<const float> facets)
{
    const int32_t index = store.model_count;
    const int32_t count = static_cast<int32_t>(facets.size() / kFloatsPerFacet);
    store.vertices.insert(store.vertices.end(), facets.begin(), facets.end());
    store.model_facet_count[index] = count;
    store.model_in_use[index] = 1;
    store.model_count = index + 1;
    store.total_facet_count += count;
    store.selected_model = index;

    Box3& box = store.union_box;
    box.min = glm::vec3(0.0f);
    box.max = glm::vec3(0.0f);
    for (size_t p = 0; p < store.vertices.size(); p += 6) {
        const glm::vec3 position{store.vertices[p], store.vertices[p + 1], store.vertices[p + 2]};
        box.min = p == 0 ? position : glm::min(box.min, position);
        box.max = p == 0 ? position : glm::max(box.max, position);
    }
    box.size = box.max - box.min;
    box.centre = box.min + box.size * 0.5f;
    box.max_size = std::max({box.size.x, box.size.y, box.size.z});
}

// Sets the union box's size along every axis (the section tolerance scale).
inline void set_union_size(ModelSet& store, float size)
{
    store.union_box.size = glm::vec3(size);
}

} // namespace model_placement
