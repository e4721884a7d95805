/*
 * Checks the draft angle the store gives for a facet of a placed model: the exact single-precision
 * degrees for chosen normals, axes and flip and negate flags, NaN for a zero normal, and NaN,
 * without reading outside the facets, for a model or facet index that names no stored facet.
 */
#include "model/model_set.h"

#include "tests/model/model_placement.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct DraftCase {
    glm::vec3 normal;
    int32_t axis;
    bool flip;
    bool negate;
    float degrees;
};

const DraftCase kCases[] = {
    {{0, 0, 1}, 3, false, false, 90.0f},
    {{0, 0, 1}, 3, true, false, -90.0f},
    {{0, 0, 1}, 3, false, true, -90.0f},
    {{0, 0, 1}, 3, true, true, 90.0f},
    {{0, 0, -1}, 3, false, false, -90.0f},
    {{1, 0, 0}, 3, false, false, 0.0f},
    {{0.6f, 0, 0.8f}, 1, false, false, 36.86989974975586f},
    {{0.6f, 0, 0.8f}, 1, false, true, -36.86989974975586f},
    {{0.6f, 0, 0.8f}, 1, true, false, -36.869895935058594f},
    {{1, 1, 0}, 1, false, false, 45.0f},
    {{0, 0, 2}, 3, false, false, 90.0f},
    {{0, 0, 1}, 0, false, false, 90.0f},
    {{0, 0, 1}, 4, false, false, 90.0f},
    {{0, 1, 0}, 2, false, false, 90.0f},
    // the length (n.y^2 + n.x^2) + n.z^2 in single precision: summed in another order it is one
    // step larger, and the angle 13.7324677
    {{0.514f, -0.253f, 0.14f}, 3, false, false, 13.7324753f},
};

std::vector<float> facets_with_normals(const std::vector<glm::vec3>& normals)
{
    std::vector<float> facets;
    for (glm::vec3 normal : normals) {
        stl_fixtures::add_facet(facets, normal, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    return facets;
}

class DraftAngle : public testing::Test {
protected:
    void SetUp() override
    {
        // a first model shifts the facet positions of the second
        model_placement::place_model(store, facets_with_normals({{0, 0, -1}, {0, -1, 0}}));
        std::vector<glm::vec3> normals;
        for (const DraftCase& c : kCases) {
            normals.push_back(c.normal);
        }
        // The zero normal comes after all the cases, so it is facet std::size(kCases) of model 1.
        normals.push_back({0, 0, 0});
        model_placement::place_model(store, facets_with_normals(normals));
    }

    ModelSet store;
};

TEST_F(DraftAngle, ExamplesGiveTheirExactSinglePrecisionValues)
{
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const DraftCase& c = kCases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        // Case i is facet i of model 1, which SetUp placed after the two-facet model 0.
        EXPECT_EQ(store.draft_angle_of_facet(1, static_cast<int32_t>(i), c.flip, c.axis, c.negate), c.degrees);
    }
}

TEST_F(DraftAngle, ZeroNormalGivesNaN)
{
    EXPECT_TRUE(std::isnan(store.draft_angle_of_facet(1, static_cast<int32_t>(std::size(kCases)), false, 3, false)));
}

TEST_F(DraftAngle, StalePickGivesNaNInsteadOfReadingOutsideTheFacets)
{
    const int32_t facet_count = store.model_facet_count[1];
    // One past model 1's last facet, a model index past the two placed, negative indices, facet 2
    // of the two-facet model 0, and kMaxModels.
    const int32_t stale[][2] = {{1, facet_count}, {2, 0}, {-1, 0}, {0, -1}, {0, 2}, {kMaxModels, 0}};
    for (const auto& pick : stale) {
        SCOPED_TRACE(testing::Message() << "model " << pick[0] << " facet " << pick[1]);
        EXPECT_TRUE(std::isnan(store.draft_angle_of_facet(pick[0], pick[1], false, 3, false)));
    }
}

} // namespace
