// The normal a facet keeps where it is read: a usable stored normal exactly as stored, otherwise
// the unit normal of its vertices in winding order, or zero for a facet without area.
#include "model/facet_normal.h"
#include "tests/model/stl_fixtures.h"
#include "tests/model/store_checks.h"

#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <vector>

using namespace stl_fixtures;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// An oblique facet whose winding normal is (0, 0.6, 0.8): (V1 - V0) x (V2 - V0) = (0, 3, 4).
const glm::vec3 kV0(1, 2, 3), kV1(2, 2, 3), kV2(1, 6, 0);
const glm::vec3 kWindingNormal(0.0f, 0.6f, 0.8f);
// A facet without area: its vertices on one line.
const glm::vec3 kLine0(0, 0, 0), kLine1(1, 1, 1), kLine2(3, 3, 3);

TEST(FacetNormal, KeepsAUsableStoredNormalAndGivesTheWindingNormalOtherwise)
{
    const struct {
        const char* what;
        glm::vec3 stored;
        bool has_area;
        glm::vec3 expected;
    } cases[] = {
        {"zero", {0, 0, 0}, true, kWindingNormal},
        {"negative zeros", {-0.0f, -0.0f, -0.0f}, true, kWindingNormal},
        {"NaN", {kNaN, 0, 1}, true, kWindingNormal},
        {"infinite", {0, -kInfinity, 0}, true, kWindingNormal},
        {"flipped: kept", -kWindingNormal, true, -kWindingNormal},
        {"scaled: kept", 2.0f * kWindingNormal, true, 2.0f * kWindingNormal},
        {"unrelated: kept", {0.5f, -0.25f, 3.0f}, true, {0.5f, -0.25f, 3.0f}},
        {"small, its square above zero: kept", {0, 1e-18f, 0}, true, {0, 1e-18f, 0}},
        {"subnormal-tiny: the square underflows to zero", {1e-40f, 0, -1e-40f}, true, kWindingNormal},
        {"tiny: the square underflows to zero", {0, 1e-23f, 0}, true, kWindingNormal},
        {"huge: the square overflows", {2e19f, 0, 0}, true, kWindingNormal},
        {"no area, zero", {0, 0, 0}, false, {0, 0, 0}},
        {"no area, NaN", {kNaN, kNaN, kNaN}, false, {0, 0, 0}},
        {"no area, usable: kept", {0, 0, -1}, false, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> facet;
        if (c.has_area)
            add_facet(facet, c.stored, kV0, kV1, kV2);
        else
            add_facet(facet, c.stored, kLine0, kLine1, kLine2);
        const std::vector<float> read_as = facet;
        keep_or_give_winding_normal(facet.data());
        for (int vertex = 0; vertex < 3; ++vertex) {
            const float* slots = facet.data() + 6 * vertex;
            EXPECT_TRUE(same_floats(std::span(slots, 3), std::span(read_as.data() + 6 * vertex, 3)))
                << "vertex " << vertex << " moved";
            const glm::vec3 normal(slots[3], slots[4], slots[5]);
            EXPECT_EQ(normal, c.expected) << "vertex " << vertex;
        }
    }
}

} // namespace
