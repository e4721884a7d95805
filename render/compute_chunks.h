// How a compute pass covers the facets: work groups of 1,024 invocations, one per facet, and, for
// models whose storage buffers pass the device's storage-buffer range, chunks of facets that each
// fit it. Pure: decided from the device's limits and the facet count.
#pragma once

#include <cstdint>
#include <vector>

// Bytes of the largest per-facet record a compute pass binds: the facet itself (72 bytes).
inline constexpr uint32_t kLargestFacetRecordBytes = 72;

// Work groups of one dispatch over facet_count facets: facet_count / 1024 + 1, the division
// truncating (the programs leave the surplus invocations of the last group idle).
uint32_t compute_group_count(int64_t facet_count);

// The most facets one dispatch may cover: a whole number of work groups whose 72-byte records fit
// max_storage_range and whose group count stays within max_group_count_x, and no more than limit
// when limit is not 0. At least one work group. Since every chunk but the last holds whole
// groups of 1,024 facets, a chunk's byte offset in any binding is a multiple of 24 x 1,024,
// aligned for every storage offset alignment a device may ask (at most 256).
int64_t compute_chunk_facets(uint32_t max_storage_range, uint32_t max_group_count_x, uint32_t limit);

// One dispatch's share of the facets.
struct ComputeChunk {
    int64_t first_facet;
    int64_t facet_count;
};

// The chunks that cover facet_count facets in order, each of at most chunk_facets; none for no
// facets (no dispatch).
std::vector<ComputeChunk> plan_compute_chunks(int64_t facet_count, int64_t chunk_facets);
