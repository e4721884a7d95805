/*
 * Tests the statistics ModelSet computes for each model it loads: volume, area, the bounding box
 * with its size, centre and volume, and the union and total boxes over all models, which clear
 * resets. Each test builds facets of 18 floats (three vertices, each a position followed by a
 * normal) and may rewrite the normals, the winding or the placement. It then writes them as a
 * binary STL file and loads that through the fixture's load. Expected values come from closed
 * forms, from a divergence sum in double, or as exact float bits where the order of
 * single-precision steps matters.
 */
#include "model/model_set.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <random>

using namespace stl_fixtures;

namespace {

// The facets with every stored normal replaced by f(normal).
template <class F>
std::vector<float> with_normals(std::vector<float> facets, F f)
{
    // Stride 6 visits every vertex; floats 3 to 5 of each are its normal, so all three normals of
    // a facet are replaced.
    for (size_t i = 0; i < facets.size(); i += 6) {
        const glm::vec3 n = f(glm::vec3(facets[i + 3], facets[i + 4], facets[i + 5]));
        facets[i + 3] = n.x;
        facets[i + 4] = n.y;
        facets[i + 5] = n.z;
    }
    return facets;
}

// Every position p becomes p * scale + by.
std::vector<float> placed(std::vector<float> facets, glm::vec3 scale, glm::vec3 by)
{
    for (size_t i = 0; i < facets.size(); i += 6)
        for (int axis = 0; axis < 3; ++axis)
            facets[i + axis] = facets[i + axis] * scale[axis] + by[axis];
    return facets;
}

std::vector<float> translated(std::vector<float> facets, glm::vec3 by) { return placed(std::move(facets), glm::vec3(1.0f), by); }

// Each facet's second and third vertex swapped: the same surface wound inside out.
std::vector<float> inside_out(std::vector<float> facets)
{
    // Floats 6 to 11 are the second vertex with its normal and 12 to 17 the third, so swapping the
    // ranges reverses the winding.
    for (size_t f = 0; f < facets.size(); f += 18)
        std::swap_ranges(facets.begin() + f + 6, facets.begin() + f + 12, facets.begin() + f + 12);
    return facets;
}

// The tetrahedron of the origin and the three unit points, counter-clockwise from outside.
std::vector<float> tetrahedron_facets()
{
    const glm::vec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    std::vector<float> facets;
    add_facet(facets, {0, 0, -1}, o, y, x);
    add_facet(facets, {0, -1, 0}, o, x, z);
    add_facet(facets, {-1, 0, 0}, o, z, y);
    // The face through x, y and z has the unit normal (1,1,1)/√3; the solid's volume is 1/6.
    add_facet(facets, glm::vec3(1.0f / std::sqrt(3.0f)), x, y, z);
    return facets;
}

// A closed prism on a regular polygon of `sides` corners with circumradius r around the Z axis,
// from z = 0 to z = h, counter-clockwise from outside with outward unit normals.
std::vector<float> cylinder_facets(int sides, float r, float h)
{
    std::vector<float> facets;
    auto corner = [&](int k, float z) {
        // k % sides maps corner(sides, z) onto corner(0, z), so the last side closes exactly on
        // the first.
        const double phi = 2.0 * M_PI * (k % sides) / sides;
        return glm::vec3(static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)), z);
    };
    const glm::vec3 bottom(0, 0, 0), top(0, 0, h);
    for (int k = 0; k < sides; ++k) {
        const glm::vec3 a = corner(k, 0), b = corner(k + 1, 0), c = corner(k + 1, h), d = corner(k, h);
        // The normal at the angle halfway between corners k and k+1 is perpendicular to their
        // chord, and so to that side.
        const double mid = 2.0 * M_PI * (k + 0.5) / sides;
        const glm::vec3 side(static_cast<float>(std::cos(mid)), static_cast<float>(std::sin(mid)), 0.0f);
        add_facet(facets, side, a, b, c);
        add_facet(facets, side, a, c, d);
        // The caps are fans about the axis: b then a wind counter-clockwise seen from below, d
        // then c seen from above.
        add_facet(facets, {0, 0, -1}, bottom, b, a);
        add_facet(facets, {0, 0, 1}, top, d, c);
    }
    return facets;
}

// Exact volume of cylinder_facets(sides, r, h): the polygon's area times the height.
double cylinder_volume(int sides, double r, double h) { return 0.5 * sides * r * r * std::sin(2.0 * M_PI / sides) * h; }

// The divergence sum of a closed mesh: (centroid . unit geometric normal) x area / 3 over its
// facets, in double from the stored float positions.
double divergence_volume(const std::vector<float>& facets)
{
    double volume = 0.0;
    for (size_t f = 0; f < facets.size(); f += 18) {
        const glm::dvec3 a(facets[f], facets[f + 1], facets[f + 2]);
        const glm::dvec3 b(facets[f + 6], facets[f + 7], facets[f + 8]);
        const glm::dvec3 c(facets[f + 12], facets[f + 13], facets[f + 14]);
        const glm::dvec3 n = glm::cross(b - a, c - a);
        const double twice_area = glm::length(n);
        // The normal comes from the cross product of the edges, not from the stored normal; its
        // length is twice the area. For the unit cube's face at x = 1 the term is centroid x 1
        // times area 1, over 3: 1/3.
        volume += glm::dot((a + b + c) / 3.0, n / twice_area) * (twice_area / 2.0) / 3.0;
    }
    return volume;
}

class ModelStats : public testing::Test {
protected:
    int32_t load(const std::vector<float>& facets)
    {
        // A new file name for each load, so every call reads a file of its own; the model added is
        // the last index.
        const std::string name = "m" + std::to_string(files++) + ".stl";
        EXPECT_TRUE(store.add_file(dir.write(name, binary_stl_bytes(facets))));
        return store.model_count - 1;
    }

    TempDir dir;
    ModelSet store;
    int files = 0;
};

TEST_F(ModelStats, VolumeComesFromTheVerticesWhateverNormalsTheFileStores)
{
    const struct {
        const char* what;
        std::vector<float> facets;
        double volume;
    } solids[] = {
        {"unit cube", unit_cube_facets(), 1.0},
        {"box away from the origin", placed(unit_cube_facets(), {2, 3, 4}, {10, 20, 30}), 24.0},
        {"tetrahedron", tetrahedron_facets(), 1.0 / 6.0},
        {"cylinder of 720 sides", cylinder_facets(720, 5.0f, 2.0f), cylinder_volume(720, 5.0, 2.0)},
    };
    // Fixed seed, so the random normals repeat from run to run; one generator serves every solid.
    std::mt19937 random(16);
    std::normal_distribution<float> gauss;
    const struct {
        const char* what;
        std::function<glm::vec3(glm::vec3)> normal;
    } normals[] = {
        {"outward unit normals", [](glm::vec3 n) { return n; }},
        {"zero normals", [](glm::vec3) { return glm::vec3(0.0f); }},
        {"normals of length 2", [](glm::vec3 n) { return 2.0f * n; }},
        {"random unit normals",
         [&](glm::vec3) { return glm::normalize(glm::vec3(gauss(random), gauss(random), gauss(random))); }},
        {"inward normals", [](glm::vec3 n) { return -n; }},
    };
    // Each solid is tried with each set of normals and both windings. For 720 sides, r = 5 and h =
    // 2 the exact volume is 0.5 x 720 x 25 x sin(0.5°) x 2 ≈ 157.08.
    for (const auto& solid : solids) {
        for (const auto& normal : normals) {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(testing::Message() << solid.what << ", " << normal.what << (reversed ? ", inside out" : ""));
                // Normals change before the winding, and inside_out moves them with their
                // vertices, so each vertex keeps its own normal.
                std::vector<float> facets = with_normals(solid.facets, normal.normal);
                if (reversed)
                    facets = inside_out(std::move(facets));
                const int32_t m = load(facets);
                // The same positive volume for both windings and for any normals: only the
                // positions decide it, and its sign does not follow the vertex order.
                EXPECT_NEAR(store.model_volume[m], solid.volume, solid.volume * 1e-6);
            }
        }
    }
}

TEST_F(ModelStats, AreaAndVolumeOfOpenAndSmallModels)
{
    const std::vector<float> cube = unit_cube_facets();
    std::vector<float> degenerate = cube;
    // Two facets with equal vertices add no area and no volume, so 6 and 1 remain.
    add_facet(degenerate, {0, 0, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0});
    add_facet(degenerate, {0, 0, 1}, {2, 0, 0}, {0, 2, 0}, {2, 0, 0});
    // the faces through the origin add nothing to the sum, each other face a third
    std::vector<float> without_top = cube;
    // Removing facets 2 and 3 takes away one face off the origin; the three faces left off the
    // origin add 1/3 each, which gives 2/3.
    without_top.erase(without_top.begin() + 2 * 18, without_top.begin() + 4 * 18);
    // Facets 0 and 1 form a face through the origin, so without them the sum stays 1.
    std::vector<float> without_bottom(cube.begin() + 2 * 18, cube.end());
    // Three facets give an area of 1.5 but a volume of 0: a model of fewer than four facets gets
    // no volume.
    std::vector<float> three(cube.begin(), cube.begin() + 3 * 18);

    const struct {
        const char* what;
        std::vector<float> facets;
        float area, volume;
    } cases[] = {
        {"facets with two equal vertices", degenerate, 6.0f, 1.0f},
        {"open at the top", without_top, 5.0f, 2.0f / 3.0f},
        {"open at the bottom", without_bottom, 5.0f, 1.0f},
        {"open at the bottom, inside out", inside_out(without_bottom), 5.0f, 1.0f},
        {"open at the top, moved down by its height", translated(without_top, {0, 0, -1}), 5.0f, 1.0f},
        {"fewer than four facets", three, 1.5f, 0.0f},
    };
    // Moved down by 1, the bottom face at z = -1 adds 1/3 and makes up for the missing top, so the
    // volume is 1 again.
    for (const auto& c : cases) {
        const int32_t m = load(c.facets);
        EXPECT_NEAR(store.model_area[m], c.area, 1e-6f) << c.what;
        EXPECT_NEAR(store.model_volume[m], c.volume, 1e-6f) << c.what;
    }
}

TEST_F(ModelStats, ClosedSphereOfAHundredThousandFacetsHasItsDivergenceSum)
{
    // The sphere spans 4 in z around z = 3, which the box checks at the end expect as 1 to 5.
    const std::vector<float> sphere = translated(sphere_facets(250, 201, 2.0f), {0.5f, -1.0f, 3.0f});
    ASSERT_EQ(facet_count(sphere), 100'000u);
    // Zero normals, so only the positions can give the volume.
    const int32_t m = load(with_normals(sphere, [](glm::vec3) { return glm::vec3(0.0f); }));
    const double expected = divergence_volume(sphere);
    EXPECT_NEAR(store.model_volume[m], expected, expected * 1e-6);
    // The inscribed polyhedron is slightly smaller than the sphere's 32π/3 ≈ 33.51, by less than
    // 0.01.
    EXPECT_NEAR(expected, 4.0 / 3.0 * M_PI * 8.0, 0.01); // inscribed polyhedron
    EXPECT_EQ(store.model_box_min[m].z, 1.0f);
    EXPECT_EQ(store.model_box_max[m].z, 5.0f);
}

TEST_F(ModelStats, BoxOfACubeAndOfAFlatFacet)
{
    const int32_t cube = load(translated(unit_cube_facets(), {-1, 2, 3}));
    EXPECT_EQ(store.model_box_min[cube], glm::vec3(-1, 2, 3));
    EXPECT_EQ(store.model_box_max[cube], glm::vec3(0, 3, 4));
    EXPECT_EQ(store.model_box_size[cube], glm::vec3(1, 1, 1));
    // The centre is min + size x 0.5: -1 + 0.5 = -0.5, 2.5 and 3.5.
    EXPECT_EQ(store.model_box_centre[cube], glm::vec3(-0.5f, 2.5f, 3.5f));
    EXPECT_EQ(store.model_box_volume[cube], 1.0f);

    std::vector<float> flat;
    add_facet(flat, {0, 0, 1}, {0, 0, 0}, {2, 0, 0}, {0, 3, 0});
    const int32_t m = load(flat);
    EXPECT_EQ(store.model_box_size[m], glm::vec3(2, 3, 0));
    // No height gives a box volume of 0; the area is half of 2 x 3.
    EXPECT_EQ(store.model_box_volume[m], 0.0f);
    EXPECT_EQ(store.model_area[m], 3.0f);
}

// The single-precision steps run in their own order: each value below has a last bit that
// another order of the same operations changes.
TEST_F(ModelStats, SinglePrecisionStepsKeepTheirOrder)
{
    // box volume (size.y x size.x) x size.z; size.x x (size.y x size.z) gives 6.55655289
    const int32_t box = load(placed(unit_cube_facets(), {1.624f, 2.739f, 1.474f}, {0, 0, 0}));
    EXPECT_EQ(store.model_box_volume[box], 6.55655193f);

    // centre size x 0.5 + min; (min + max) x 0.5 gives 1.33900011
    const int32_t moved = load(placed(unit_cube_facets(), {1.91600013f - 0.762f, 1, 1}, {0.762f, 0, 0}));
    // With max exact, any difference in the centre comes only from how the centre is computed.
    ASSERT_EQ(store.model_box_max[moved].x, 1.91600013f);
    EXPECT_EQ(store.model_box_centre[moved].x, 1.33899999f);

    // area from the edge vectors subtracted in single precision and only then widened; widened
    // first, or from the length of their cross product, it is 509.361511
    std::vector<float> facet;
    add_facet(facet, {0, 0, 1}, {1000.43799f, 0.833000004f, 0}, {-0.0120000001f, 1, 0}, {0, 0.808000028f, 1});
    const int32_t skew = load(facet);
    EXPECT_EQ(store.model_area[skew], 509.361542f);
}

TEST_F(ModelStats, ModelWithoutFacetsSitsAtTheOriginAndPullsTheBoxesThere)
{
    // A binary header announcing zero facets, padded with zero bytes to 120 bytes; the file still
    // loads.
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
    // Having no extent, the empty model pins both overall boxes at the origin.
    EXPECT_EQ(store.total_box.max_size, 0.0f);

    // The cube spans 5 to 6, but the empty model's box at the origin still counts, so both boxes
    // run from 0 to 6 with centre 3.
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
    // Positions scaled by 10 and normals untouched: a cube from 0 to 10.
    std::vector<float> big = unit_cube_facets();
    for (size_t i = 0; i < big.size(); i += 6)
        big[i] *= 10.0f, big[i + 1] *= 10.0f, big[i + 2] *= 10.0f;
    load(big);
    load(translated(unit_cube_facets(), {2, 2, 2}));
    // The cube from 2 to 3 lies inside, so the max stays 10.
    EXPECT_EQ(store.union_box.max, glm::vec3(10.0f));
    // This cube spans -1 to 0, 20 to 21 and 4 to 5, which lowers x to -1 and raises y to 21: size
    // 11, 21, 10 with centre min + size / 2.
    load(translated(unit_cube_facets(), {-1, 20, 4}));
    for (const Box3* box : {&store.union_box, &store.total_box}) {
        EXPECT_EQ(box->min, glm::vec3(-1, 0, 0));
        EXPECT_EQ(box->max, glm::vec3(10, 21, 10));
        EXPECT_EQ(box->size, glm::vec3(11, 21, 10));
        EXPECT_EQ(box->centre, glm::vec3(4.5f, 10.5f, 5.0f));
        EXPECT_EQ(box->max_size, 21.0f);
    }
    // the largest size along z
    load(translated(unit_cube_facets(), {0, 0, 30}));
    // The cube at z 30 to 31 makes the z size of 31 the largest.
    for (const Box3* box : {&store.union_box, &store.total_box}) {
        EXPECT_EQ(box->size, glm::vec3(11, 21, 31));
        EXPECT_EQ(box->max_size, 31.0f);
    }
    store.clear();
    // After clear the boxes are empty: min at FLT_MAX and max at -FLT_MAX, bounds that every
    // finite position lies within.
    EXPECT_EQ(store.union_box.min, glm::vec3(FLT_MAX));
    EXPECT_EQ(store.total_box.max, glm::vec3(-FLT_MAX));
}

} // namespace
