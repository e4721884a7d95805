// Helpers of the frame tests: a model store filled with a few models' table fields.
#pragma once

#include "model/model_set.h"

#include <memory>
#include <string>

inline std::unique_ptr<ModelSet> two_model_store()
{
    auto models = std::make_unique<ModelSet>();
    struct Row {
        const char16_t* path;
        int32_t kind;
        int32_t facets;
        glm::vec3 size;
        float area, volume;
    } const rows[] = {
        {u"/data/samples/cube.stl", stl_binary, 12, {10, 20, 30}, 2200, 6000},
        {u"/data/samples/部品A.stl", stl_text_utf8, 123456, {0.05f, 1.5f, 12345.6f}, 0.5f, 99.5f},
    };
    for (const Row& row : rows) {
        const int32_t i = models->model_count++;
        models->model_path[i] = row.path;
        models->model_file_kind[i] = row.kind;
        models->model_facet_count[i] = row.facets;
        models->model_box_size[i] = row.size;
        models->model_area[i] = row.area;
        models->model_volume[i] = row.volume;
        models->model_box_volume[i] = row.size.x * row.size.y * row.size.z;
    }
    models->selected_model = models->model_count - 1;
    return models;
}
