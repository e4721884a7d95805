// The three sample models: closed solids, outward unit normals, sizes, drafted walls, placement,
// and the binary STL file they are written to.
#include "tools/sample_models/sample_models.h"
#include "tools/sample_models/stl_binary_writer.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <vector>

namespace {

using VertexKey = std::array<uint32_t, 3>;

// Vertices are compared by the exact bit pattern of each coordinate, so the edge count below joins
// only corners written with identical floats.
VertexKey key_of(glm::vec3 v) { return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)}; }

// Sums a · (b × c) over all facets, which is six times the volume of the tetrahedron each facet
// makes with the origin. For a closed, consistently wound mesh the origin cancels out, and the
// total is the enclosed volume, positive when the facets run counter-clockwise seen from outside.
double signed_volume(const std::vector<Facet>& facets)
{
    double six_volume = 0;
    for (const Facet& f : facets) {
        const glm::dvec3 a(f.vertex[0]), b(f.vertex[1]), c(f.vertex[2]);
        six_volume += glm::dot(a, glm::cross(b, c));
    }
    return six_volume / 6;
}

// Any axis other than x or y falls to the z direction.
glm::dvec3 axis_direction(RevolutionAxis axis)
{
    switch (axis) {
    case RevolutionAxis::x:
        return {1, 0, 0};
    case RevolutionAxis::y:
        return {0, 1, 0};
    default:
        return {0, 0, 1};
    }
}

// Starts inverted so that the first vertex read sets both min and max.
struct Bounds {
    glm::vec3 min{1e30f}, max{-1e30f};
};

Bounds bounds_of(const std::vector<Facet>& facets)
{
    Bounds b;
    for (const Facet& f : facets)
        for (const glm::vec3& v : f.vertex) {
            b.min = glm::min(b.min, v);
            b.max = glm::max(b.max, v);
        }
    return b;
}

// Each test builds the model for its index and all of its facets afresh.
class SampleModelTest : public testing::TestWithParam<int32_t> {
protected:
    SampleModel model = sample_model(GetParam());
    std::vector<Facet> facets = sample_facets(model);
};

TEST_P(SampleModelTest, EveryEdgeIsSharedByTwoFacetsInOppositeDirections)
{
    // Counts each directed edge. In a closed mesh with consistent winding, every directed edge
    // appears once and its reverse belongs to the neighbouring facet.
    std::map<std::pair<VertexKey, VertexKey>, int32_t> directed;
    for (const Facet& f : facets)
        for (int32_t k = 0; k < 3; ++k)
            ++directed[{key_of(f.vertex[static_cast<size_t>(k)]), key_of(f.vertex[static_cast<size_t>((k + 1) % 3)])}];
    for (const auto& [edge, count] : directed) {
        ASSERT_EQ(count, 1) << "an edge is used twice in the same direction";
        const auto reverse = directed.find({edge.second, edge.first});
        ASSERT_NE(reverse, directed.end()) << "an edge has no neighbour";
    }
    // With every count at 1, this size check confirms that no two facets' edges merged into one
    // key.
    EXPECT_EQ(directed.size(), facets.size() * 3);
}

TEST_P(SampleModelTest, NormalsAreUnitAndPointOutwards)
{
    for (const Facet& f : facets) {
        const glm::dvec3 n(f.normal);
        ASSERT_NEAR(glm::length(n), 1.0, 1e-5);
        const glm::dvec3 winding = glm::cross(glm::dvec3(f.vertex[1]) - glm::dvec3(f.vertex[0]),
                                              glm::dvec3(f.vertex[2]) - glm::dvec3(f.vertex[0]));
        ASSERT_GT(glm::length(winding), 0.0) << "degenerate facet";
        // A dot product above 0.9999 allows the stored normal to differ from the winding normal by
        // less than one degree.
        ASSERT_GT(glm::dot(n, glm::normalize(winding)), 0.9999);
    }
    // counter-clockwise from outside gives a positive volume by the divergence sum, and it
    // matches the solid the profile sweeps
    const double volume = signed_volume(facets);
    const double exact = swept_volume(sample_profile(model));
    EXPECT_GT(volume, 0.0);
    // The facets approximate curved surfaces, so their volume only has to come within 0.5 % of the
    // exact swept volume.
    EXPECT_NEAR(volume / exact, 1.0, 0.005);
}

TEST_P(SampleModelTest, HasThousandsOfFacets)
{
    EXPECT_GE(facets.size(), 5000u);
    EXPECT_LE(facets.size(), 50000u);
}

TEST_P(SampleModelTest, HasDraftedWallsAndAThroughHole)
{
    // facets whose normal is tilted 1 to 6 degrees from square to the axis: a drafted wall
    const glm::dvec3 axis = axis_direction(model.axis);
    const size_t drafted = static_cast<size_t>(std::count_if(facets.begin(), facets.end(), [&](const Facet& f) {
        // The asin of |n · axis| is the normal's angle out of the plane square to the axis. For
        // example, a wall drafted by 2° tilts its normal 2° and is counted.
        const double tilt = std::asin(std::abs(glm::dot(glm::dvec3(f.normal), axis))) * 180 / std::numbers::pi;
        return tilt > 1.0 && tilt < 6.0;
    }));
    // revolve_profile makes two facets per profile edge and step, so this asks for at least one
    // drafted edge's worth of facets around the turn.
    EXPECT_GE(drafted, static_cast<size_t>(2 * model.segments));
    for (const ProfilePoint& p : sample_profile(model))
        EXPECT_GT(p.r, 5.0) << "the profile keeps away from the axis";
}

TEST_P(SampleModelTest, StandsOnTheGroundBesideTheOthers)
{
    const Bounds mine = bounds_of(facets);
    // The lowest point must lie on z = 0 within 0.01.
    EXPECT_NEAR(mine.min.z, 0.0f, 0.01f);
    for (int32_t other = 0; other < kSampleModelCount; ++other) {
        if (other == GetParam())
            continue;
        const Bounds theirs = bounds_of(sample_facets(sample_model(other)));
        // Two models are apart when their x ranges or their y ranges do not overlap; height is not
        // compared.
        const bool apart = mine.max.x < theirs.min.x || theirs.max.x < mine.min.x || mine.max.y < theirs.min.y
                           || theirs.max.y < mine.min.y;
        EXPECT_TRUE(apart) << "models " << GetParam() << " and " << other << " overlap";
    }
}

// testing::Range excludes its end, so this runs indices 0 to kSampleModelCount − 1.
INSTANTIATE_TEST_SUITE_P(Models, SampleModelTest, testing::Range(0, kSampleModelCount));

TEST(SampleModels, TurnAboutDifferentAxesAndHaveTheirFileNames)
{
    EXPECT_STREQ(sample_model(0).file_name, "dolphin-v2-1.STL");
    EXPECT_STREQ(sample_model(1).file_name, "dolphin-v2-2.STL");
    EXPECT_STREQ(sample_model(2).file_name, "dolphin-v2-3.STL");
    EXPECT_NE(sample_model(0).axis, sample_model(1).axis);
    EXPECT_NE(sample_model(1).axis, sample_model(2).axis);
    EXPECT_NE(sample_model(0).axis, sample_model(2).axis);
}

TEST(BinaryStl, HoldsAHeaderTheCountAndFiftyBytesPerFacet)
{
    const std::vector<Facet> facets = sample_facets(sample_model(0));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "zemri_sample_model_test.STL";
    ASSERT_TRUE(write_binary_stl(path.string(), "flanged bushing", facets));

    std::vector<unsigned char> bytes(std::filesystem::file_size(path));
    FILE* file = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    std::filesystem::remove(path);

    // The file is an 80-byte header, a 4-byte facet count, then 50 bytes per facet.
    ASSERT_EQ(bytes.size(), 84 + 50 * facets.size());
    // Readers tell text STL by a leading "solid", so the binary header must not begin with it.
    EXPECT_NE(std::memcmp(bytes.data(), "solid", 5), 0) << "a binary file must not look like text STL";
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    EXPECT_EQ(count, facets.size());
    // the last facet: its normal, first vertex and attribute
    const unsigned char* last = bytes.data() + 84 + 50 * (facets.size() - 1);
    // The first 48 bytes of a facet hold 12 floats: the normal at 0 to 2 and the three vertices at
    // 3 to 11. The 2-byte attribute follows at 48 and 49.
    float values[12];
    std::memcpy(values, last, sizeof values);
    EXPECT_EQ(values[0], facets.back().normal.x);
    EXPECT_EQ(values[3], facets.back().vertex[0].x);
    EXPECT_EQ(values[11], facets.back().vertex[2].z);
    EXPECT_EQ(last[48], 0);
    EXPECT_EQ(last[49], 0);
}

TEST(BinaryStl, AnUnwritablePathFails)
{
    // A file inside a folder that does not exist cannot be opened, so the writer must report
    // false.
    EXPECT_FALSE(write_binary_stl("/nonexistent-folder/x.STL", "none", sample_facets(sample_model(0))));
}

} // namespace
