// A small scene for the measurement tests: a store filled with facets straight from the tests,
// and a camera under which model x and y are window pixels (y down, as the window counts them),
// so that a release point and a model point can be compared in pixels.
#pragma once

#include "model/model_set.h"
#include "tests/model/model_placement.h"
#include "tests/model/stl_fixtures.h"
#include "view/measure_picks.h"

#include <glm/mat4x4.hpp>

#include <initializer_list>
#include <memory>
#include <vector>

namespace measure_fixture {

inline constexpr int32_t kWindowSide = 1024;

// Model (x, y, z) lands on window pixel (x, y); z only moves the depth.
inline CameraMatrices pixel_camera()
{
    CameraMatrices camera;
    glm::mat4 p(1.0f);
    p[0][0] = 2.0f / kWindowSide;
    p[1][1] = 2.0f / kWindowSide;
    p[2][2] = 1.0f / 4096.0f;
    p[3][0] = -1.0f;
    p[3][1] = -1.0f;
    p[3][2] = 0.5f;
    camera.projection = p;
    return camera;
}

// A store holding the given models (lists of facets in the store's layout) with their boxes.
inline std::unique_ptr<ModelSet> make_store(const std::vector<std::vector<float>>& models)
{
    auto store = std::make_unique<ModelSet>();
    for (const std::vector<float>& facets : models) {
        model_placement::place_model(*store, facets);
        store->compute_model_stats(store->model_count - 1);
    }
    store->update_boxes();
    return store;
}

// One facet with the given stored normal.
inline std::vector<float> facet(glm::vec3 v0, glm::vec3 v1, glm::vec3 v2, glm::vec3 normal = glm::vec3(0, 0, 1))
{
    std::vector<float> facets;
    stl_fixtures::add_facet(facets, normal, v0, v1, v2);
    return facets;
}

// The facets of several lists as one model's facets, in order.
inline std::vector<float> join(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> facets;
    for (const std::vector<float>& part : parts)
        facets.insert(facets.end(), part.begin(), part.end());
    return facets;
}

inline PickCandidate candidate(int32_t kind, int32_t model, int32_t facet_index, int32_t dx = 0, int32_t dy = 0)
{
    PickCandidate c;
    c.kind = kind;
    c.model = model;
    c.facet = facet_index;
    c.dx = dx;
    c.dy = dy;
    return c;
}

// The scene of a store under the pixel camera; the caller keeps store and camera alive.
struct Scene {
    std::unique_ptr<ModelSet> store;
    CameraMatrices camera = pixel_camera();
    int32_t bounding_mode = 2;
    int32_t section_plane = 0;
    float section_position = 0.0f;

    MeasureScene view() const
    {
        return MeasureScene{*store, camera, kWindowSide, kWindowSide, bounding_mode, section_plane, section_position};
    }
};

inline glm::dvec3 xyz(const glm::dvec4& p) { return glm::dvec3(p); }

} // namespace measure_fixture
