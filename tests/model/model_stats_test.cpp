#include "model/model_set.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace stl_fixtures;

namespace {

// The facets with every stored normal replaced by f(normal).
template <class F>
std::vector<float> with_normals(std::vector<float> facets, F f)
{
    for (size_t i = 0; i < facets.size(); i += 6) {
        const glm::vec3 n = f(glm::vec3(facets[i + 3], facets[i + 4], facets[i + 5]));
        facets[i + 3] = n.x;
        facets[i + 4] = n.y;
        facets[i + 5] = n.z;
    }
    return facets;
}

std::vector<float> translated(std::vector<float> facets, glm::vec3 by)
{
    for (size_t i = 0; i < facets.size(); i += 6)
        for (int axis = 0; axis < 3; ++axis)
            facets[i + axis] += by[axis];
    return facets;
}

// Volume of a closed mesh from its vertices alone (signed tetrahedra), in double.
double tetrahedra_volume(const std::vector<float>& facets)
{
    double volume = 0.0;
    for (size_t f = 0; f < facets.size(); f += 18) {
        const glm::dvec3 a(facets[f], facets[f + 1], facets[f + 2]);
        const glm::dvec3 b(facets[f + 6], facets[f + 7], facets[f + 8]);
        const glm::dvec3 c(facets[f + 12], facets[f + 13], facets[f + 14]);
        volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6.0;
    }
    return volume;
}

class ModelStats : public testing::Test {
protected:
    int32_t load(const std::vector<float>& facets)
    {
        const std::string name = "m" + std::to_string(files++) + ".stl";
        EXPECT_TRUE(store.add_file(dir.write(name, binary_stl_bytes(facets))));
        return store.model_count - 1;
    }

    TempDir dir;
    ModelSet store;
    int files = 0;
};

TEST_F(ModelStats, AreaAndVolumeFollowTheStoredNormals)
{
    const std::vector<float> cube = unit_cube_facets();
    std::vector<float> degenerate = cube;
    add_facet(degenerate, {0, 0, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0});
    std::vector<float> three(cube.begin(), cube.begin() + 3 * 18);

    const struct {
        const char* what;
        std::vector<float> facets;
        float area, volume;
    } cases[] = {
        {"unit cube", cube, 6.0f, 1.0f},
        {"cube away from the origin", translated(cube, {10, 20, 30}), 6.0f, 1.0f},
        {"zero normals", with_normals(cube, [](glm::vec3) { return glm::vec3(0.0f); }), 6.0f, 0.0f},
        {"inward normals", with_normals(cube, [](glm::vec3 n) { return -n; }), 6.0f, 0.0f},
        {"normals of length 2", with_normals(cube, [](glm::vec3 n) { return 2.0f * n; }), 6.0f, 2.0f},
        {"facet with two equal vertices", degenerate, 6.0f, 1.0f},
        {"fewer than four facets", three, 1.5f, 0.0f},
    };
    for (const auto& c : cases) {
        const int32_t m = load(c.facets);
        EXPECT_NEAR(store.model_area[m], c.area, 1e-5f) << c.what;
        EXPECT_NEAR(store.model_volume[m], c.volume, 1e-5f) << c.what;
    }
}

TEST_F(ModelStats, BoxOfACubeAndOfAFlatFacet)
{
    const int32_t cube = load(translated(unit_cube_facets(), {-1, 2, 3}));
    EXPECT_EQ(store.model_box_min[cube], glm::vec3(-1, 2, 3));
    EXPECT_EQ(store.model_box_max[cube], glm::vec3(0, 3, 4));
    EXPECT_EQ(store.model_box_size[cube], glm::vec3(1, 1, 1));
    EXPECT_EQ(store.model_box_centre[cube], glm::vec3(-0.5f, 2.5f, 3.5f));
    EXPECT_EQ(store.model_box_volume[cube], 1.0f);

    std::vector<float> flat;
    add_facet(flat, {0, 0, 1}, {0, 0, 0}, {2, 0, 0}, {0, 3, 0});
    const int32_t m = load(flat);
    EXPECT_EQ(store.model_box_size[m], glm::vec3(2, 3, 0));
    EXPECT_EQ(store.model_box_volume[m], 0.0f);
    EXPECT_EQ(store.model_area[m], 3.0f);
}

TEST_F(ModelStats, ClosedSphereFixtureHasTheVolumeOfItsPolyhedron)
{
    const std::vector<float> sphere = sphere_facets(64, 33, 2.0f);
    ASSERT_EQ(facet_count(sphere), 2u * 64 * 32);
    const int32_t m = load(sphere);
    const double expected = tetrahedra_volume(sphere);
    EXPECT_NEAR(store.model_volume[m], expected, expected * 1e-5);
    EXPECT_NEAR(expected, 4.0 / 3.0 * M_PI * 8.0, 0.2); // inscribed polyhedron
    EXPECT_EQ(store.model_box_min[m].z, -2.0f);
    EXPECT_EQ(store.model_box_max[m].z, 2.0f);
}

TEST_F(ModelStats, ModelWithoutFacetsSitsAtTheOriginAndPullsTheBoxesThere)
{
    std::string empty = binary_stl_head(0);
    empty.resize(120, '\0');
    const std::u16string path = dir.write("empty.stl", empty);

    ASSERT_TRUE(store.add_file(path));
    EXPECT_EQ(store.model_box_min[0], glm::vec3(0.0f));
    EXPECT_EQ(store.model_box_max[0], glm::vec3(0.0f));
    EXPECT_EQ(store.model_area[0], 0.0f);
    EXPECT_EQ(store.model_volume[0], 0.0f);
    EXPECT_EQ(store.union_box.min, glm::vec3(0.0f));
    EXPECT_EQ(store.union_box.max, glm::vec3(0.0f));
    EXPECT_EQ(store.total_box.max_size, 0.0f);

    load(translated(unit_cube_facets(), {5, 5, 5}));
    for (const Box3* box : {&store.union_box, &store.total_box}) {
        EXPECT_EQ(box->min, glm::vec3(0.0f));
        EXPECT_EQ(box->max, glm::vec3(6.0f));
        EXPECT_EQ(box->centre, glm::vec3(3.0f));
        EXPECT_EQ(box->max_size, 6.0f);
    }
}

TEST_F(ModelStats, OverallBoxesCoverEveryModelAndResetOnClear)
{
    std::vector<float> big = unit_cube_facets();
    for (size_t i = 0; i < big.size(); i += 6)
        big[i] *= 10.0f, big[i + 1] *= 10.0f, big[i + 2] *= 10.0f;
    load(big);
    load(translated(unit_cube_facets(), {2, 2, 2}));
    EXPECT_EQ(store.union_box.max, glm::vec3(10.0f));
    load(translated(unit_cube_facets(), {-1, 20, 4}));
    for (const Box3* box : {&store.union_box, &store.total_box}) {
        EXPECT_EQ(box->min, glm::vec3(-1, 0, 0));
        EXPECT_EQ(box->max, glm::vec3(10, 21, 10));
        EXPECT_EQ(box->size, glm::vec3(11, 21, 10));
        EXPECT_EQ(box->centre, glm::vec3(4.5f, 10.5f, 5.0f));
        EXPECT_EQ(box->max_size, 21.0f);
    }
    store.clear();
    EXPECT_EQ(store.union_box.min, glm::vec3(FLT_MAX));
    EXPECT_EQ(store.total_box.max, glm::vec3(-FLT_MAX));
}

} // namespace
