/*
 * Checks how facet counts are split for compute dispatches: groups of 1024 facets, chunks sized by
 * the storage range, the dispatch group limit and an optional cap, and a plan of chunks that
 * covers every facet once.
 */
#include "render/compute_chunks.h"

#include <gtest/gtest.h>


namespace {

constexpr uint32_t kLavapipeStorageRange = 134'217'728;
constexpr uint32_t kLavapipeGroupCount = 65'535;

TEST(ComputeGroupCount, OneGroupMoreThanTheWholeGroupsOfFacets)
{
    struct Case {
        int64_t facets;
        uint32_t groups;
    } const cases[] = {{1, 1}, {1023, 1}, {1024, 2}, {1025, 2}, {2048, 3}, {1'863'680, 1821}};
    // The count is facets / 1024 plus one, so an exact multiple gets a group more: 1024 gives 2,
    // and 1,863,680 (1820 groups) gives 1821.
    for (const Case& c : cases)
        EXPECT_EQ(compute_group_count(c.facets), c.groups) << c.facets;
}

TEST(ComputeChunkFacets, WholeGroupsWithinTheStorageRangeTheGroupCountAndTheLimit)
{
    struct Case {
        const char* name;
        uint32_t storage_range;
        uint32_t group_count;
        uint32_t limit;
        int64_t facets;
    } const cases[] = {
        // 1,864,135 facet records fit 128 MiB; whole groups of them: 1,820.
        {"lavapipe", kLavapipeStorageRange, kLavapipeGroupCount, 0, 1'863'680},
        // 4 GiB - 1 holds 59,652,323 records: 58,254 whole groups.
        {"largest range", 0xFFFFFFFFu, kLavapipeGroupCount, 0, 59'652'096},
        // At most 100 groups in a dispatch: 99 whole groups and the one the count adds.
        {"group count", kLavapipeStorageRange, 100, 0, 99 * 1024},
        {"limit", kLavapipeStorageRange, kLavapipeGroupCount, 4096, 4096},
        {"limit rounded down to whole groups", kLavapipeStorageRange, kLavapipeGroupCount, 5000, 4096},
        {"limit below one group", kLavapipeStorageRange, kLavapipeGroupCount, 100, 1024},
        {"range below one group", 1000, kLavapipeGroupCount, 0, 1024},
    };
    // Both range cases fit 72-byte records: 134,217,728 / 72 is 1,864,135 and 4,294,967,295 / 72
    // is 59,652,323, each cut to whole groups of 1024. A limit of 0 leaves the cap off, and a cap
    // or range under one group still yields one group.
    for (const Case& c : cases) {
        const int64_t facets = compute_chunk_facets(c.storage_range, c.group_count, c.limit);
        EXPECT_EQ(facets, c.facets) << c.name;
        EXPECT_EQ(facets % 1024, 0) << c.name;
        // Every binding's offset of a later chunk is aligned for any device (at most 256 bytes).
        EXPECT_EQ((facets * 24) % 256, 0) << c.name;
    }
}

TEST(PlanComputeChunks, ChunksCoverEveryFacetOnceInOrder)
{
    struct Case {
        int64_t facets;
        int64_t chunk;
        std::vector<int64_t> counts;
    } const cases[] = {
        {0, 1024, {}},
        {-1, 1024, {}},
        {1, 1024, {1}},
        {1024, 1024, {1024}},
        {1025, 1024, {1024, 1}},
        {5'000'000, 1'863'680, {1'863'680, 1'863'680, 1'272'640}},
    };
    // Zero or negative facets plan no chunk; the last chunk takes the rest: 5,000,000 − 2 ×
    // 1,863,680 = 1,272,640.
    for (const Case& c : cases) {
        const std::vector<ComputeChunk> chunks = plan_compute_chunks(c.facets, c.chunk);
        ASSERT_EQ(chunks.size(), c.counts.size()) << c.facets;
        int64_t next = 0;
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].first_facet, next) << c.facets << " chunk " << i;
            EXPECT_EQ(chunks[i].facet_count, c.counts[i]) << c.facets << " chunk " << i;
            next += chunks[i].facet_count;
        }
    }
}

} // namespace
