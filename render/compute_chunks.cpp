/*
 * Turns device limits and a facet count into dispatch sizes: the group count of one dispatch, the
 * most facets one dispatch may cover, and the ordered chunks that split a model by that size.
 */
#include "render/compute_chunks.h"

#include "shaders/shader_interface.h"

#include <algorithm>

uint32_t compute_group_count(int64_t facet_count)
{
    return static_cast<uint32_t>(facet_count / kComputeGroupSize + 1);
}

int64_t compute_chunk_facets(uint32_t max_storage_range, uint32_t max_group_count_x, uint32_t limit)
{
    const int64_t group = kComputeGroupSize;
    int64_t groups = static_cast<int64_t>(max_storage_range) / kLargestFacetRecordBytes / group;
    // A chunk of n whole groups is dispatched as n + 1 groups.
    groups = std::min<int64_t>(groups, static_cast<int64_t>(max_group_count_x) - 1);
    if (limit != 0) {
        // A limit under one group gives 0 here, which the return raises to one group.
        groups = std::min<int64_t>(groups, limit / group);
    }
    return std::max<int64_t>(groups, 1) * group;
}

std::vector<ComputeChunk> plan_compute_chunks(int64_t facet_count, int64_t chunk_facets)
{
    std::vector<ComputeChunk> chunks;
    if (facet_count <= 0 || chunk_facets <= 0) {
        return chunks;
    }
    // With 5,000 facets and chunks of 2,048, chunks start at 0, 2,048 and 4,096, and the last
    // holds 904.
    for (int64_t first = 0; first < facet_count; first += chunk_facets) {
        chunks.push_back(ComputeChunk{first, std::min(chunk_facets, facet_count - first)});
    }
    return chunks;
}
