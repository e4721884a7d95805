// The statistics taken by several threads equal those of one pass bit for bit: the box keeps the
// first of equal bounds and skips NaN unless the very first coordinate is one, and the sums add
// the same terms in the same order.
#include "model/facet_stats.h"
#include "model/model_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace {

// Facets of random coordinates over several magnitudes, with the values that make order matter
// mixed in: both zeros, infinities, NaN, and facets without area.
std::vector<float> awkward_facets(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::uniform_int_distribution<int> pick(0, 99);
    const float specials[] = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                              1e30f, -1e-30f};
    std::vector<float> facets(count * kFloatsPerFacet);
    for (size_t f = 0; f < count; ++f) {
        float* facet = facets.data() + f * kFloatsPerFacet;
        const float scale = std::ldexp(1.0f, pick(random) % 40 - 20);
        for (int i = 0; i < kFloatsPerFacet; ++i)
            facet[i] = coordinate(random) * scale;
        const int kind = pick(random);
        if (kind < 3)
            facet[6 * (kind % 3) + pick(random) % 3] = specials[pick(random) % std::size(specials)];
        else if (kind < 5)
            std::memcpy(facet + 6, facet, 3 * sizeof(float)); // two equal vertices: no area
    }
    return facets;
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_same(const FacetStats& one_pass, const FacetStats& parallel, const char* what)
{
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(same_bits(one_pass.min[axis], parallel.min[axis]))
            << what << " min " << axis << ": " << one_pass.min[axis] << " vs " << parallel.min[axis];
        EXPECT_TRUE(same_bits(one_pass.max[axis], parallel.max[axis]))
            << what << " max " << axis << ": " << one_pass.max[axis] << " vs " << parallel.max[axis];
    }
    EXPECT_TRUE(same_bits(one_pass.area, parallel.area)) << what << ": " << one_pass.area << " vs " << parallel.area;
    EXPECT_TRUE(same_bits(one_pass.six_volume, parallel.six_volume))
        << what << ": " << one_pass.six_volume << " vs " << parallel.six_volume;
}

TEST(FacetStats, ThreadsAndRoundsGiveTheBitsOfOnePass)
{
    struct Case {
        const char* what;
        size_t facets;
        unsigned threads;
        int64_t round;
    };
    const Case cases[] = {
        {"one thread", 5000, 1, 5000},    {"two threads", 5000, 2, 5000},
        {"seven threads", 5001, 7, 5001}, {"eight threads in blocks", 20011, 8, 1024},
        {"blocks of one facet, the ring wrapping", 37, 3, 1}, {"more threads than facets", 3, 8, 100},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            const std::vector<float> facets = awkward_facets(c.facets, seed);
            expect_same(facet_stats_one_pass(facets.data(), static_cast<int64_t>(c.facets)),
                        facet_stats_in_parallel(facets.data(), static_cast<int64_t>(c.facets), c.threads, c.round),
                        c.what);
        }
    }
}

TEST(FacetStats, FirstCoordinatesDecideAsInOnePass)
{
    // A NaN as the very first coordinate stays the bound; one at the start of a later share does
    // not hide that share's other values. Of equal zeros the first found stays.
    std::vector<float> facets = awkward_facets(64, 9);
    for (float& value : facets)
        value = std::fabs(value) + 1.0f;
    facets[0] = std::numeric_limits<float>::quiet_NaN();
    facets[kFloatsPerFacet * 32 + 1] = std::numeric_limits<float>::quiet_NaN();
    facets[kFloatsPerFacet * 40 + 1] = 0.0f;
    facets[kFloatsPerFacet * 41 + 1] = -0.0f;
    facets[kFloatsPerFacet * 50 + 2] = -0.0f;
    facets[kFloatsPerFacet * 60 + 2] = 0.0f;
    const FacetStats one_pass = facet_stats_one_pass(facets.data(), 64);
    EXPECT_TRUE(std::isnan(one_pass.min.x));
    EXPECT_FALSE(std::signbit(one_pass.min.y));
    EXPECT_TRUE(std::signbit(one_pass.min.z));
    for (unsigned threads : {2u, 4u, 8u})
        expect_same(one_pass, facet_stats_in_parallel(facets.data(), 64, threads, 64), "zeros and NaN");
}

// A reader that fails stops the statistics: the thread adding in order and a thread waiting for a
// slot both return instead of waiting for blocks that never come.
TEST(FacetStats, StopReleasesTheWaitingThreads)
{
    const std::vector<float> facets = awkward_facets(8, 3);
    FacetStatsInBlocks blocks(facets.data(), 8, 1, 2);
    blocks.take(0);
    ASSERT_TRUE(blocks.add(0));
    blocks.take(1);
    blocks.take(2);
    bool added = true;
    std::thread adding([&] { added = blocks.add(1) && blocks.add(2) && blocks.add(3); });
    std::thread taking([&] { blocks.take(4); }); // its slot holds block 2 until that is added
    blocks.stop();
    adding.join();
    taking.join();
    EXPECT_FALSE(added);
    EXPECT_FALSE(blocks.add(4));
}

} // namespace
