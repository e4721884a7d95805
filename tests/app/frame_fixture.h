// Helpers of the frame tests: model stores filled with a few models' table fields.
#pragma once

#include "model/model_set.h"

#include <initializer_list>
#include <memory>
#include <string>

struct FixtureModel {
    std::u16string path;
    int32_t kind;
    int32_t facets;
    glm::vec3 size;
    float area;
    float volume;
    float box_volume;
};

// A store holding the models' table fields in the given order; nothing is selected.
inline std::unique_ptr<ModelSet> make_models(std::initializer_list<FixtureModel> models)
{
    auto set = std::make_unique<ModelSet>();
    for (const FixtureModel& m : models) {
        const int32_t i = set->model_count++;
        set->model_path[i] = m.path;
        set->model_file_kind[i] = m.kind;
        set->model_facet_count[i] = m.facets;
        set->model_box_size[i] = m.size;
        set->model_area[i] = m.area;
        set->model_volume[i] = m.volume;
        set->model_box_volume[i] = m.box_volume;
    }
    return set;
}

// A binary cube and a text model with a Japanese name; the second is selected.
inline std::unique_ptr<ModelSet> two_model_store()
{
    auto models = make_models({
        {u"/data/samples/cube.stl", stl_binary, 12, {10, 20, 30}, 2200, 6000, 10.0f * 20.0f * 30.0f},
        {u"/data/samples/部品A.stl", stl_text_utf8, 123456, {0.05f, 1.5f, 12345.6f}, 0.5f, 99.5f,
         0.05f * 1.5f * 12345.6f},
    });
    models->selected_model = models->model_count - 1;
    return models;
}
