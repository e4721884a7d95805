// The box, area and six times the signed volume of a run of facets (18 floats each), as the model
// statistics take them: the box over every vertex position starting from the first one, the two
// sums accumulated in double in facet order over the facets with area. A large run is taken by
// several threads, whose partial boxes and per-facet terms are combined in facet order, so that
// every bit of the result is that of one pass.
#pragma once

#include <glm/vec3.hpp>

#include <atomic>
#include <cstdint>
#include <memory>

struct FacetStats {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    double area = 0.0;
    double six_volume = 0.0;
};

// One pass on the calling thread. facet_count must be at least 1.
FacetStats facet_stats_one_pass(const float* facets, int64_t facet_count);
// The same result, the facets taken in blocks of block_facets by `threads` threads and added in order
// by the calling thread (FacetStatsInBlocks).
FacetStats facet_stats_in_parallel(const float* facets, int64_t facet_count, unsigned threads, int64_t block_facets);
// The one pass for a small run, else in parallel on the machine's cores.
FacetStats facet_stats(const float* facets, int64_t facet_count);

// The statistics of a run of facets taken block by block: any thread takes a block (its box and the
// terms of its facets) once the block's facets are in place, in any order, and one thread adds the
// blocks in facet order, so that the result is that of one pass bit for bit. A reader can take each
// block just after writing it, while its facets are still in the caches. The terms wait in a ring
// of slot_count blocks: a thread taking a block that far ahead of the adding waits for its slot.
class FacetStatsInBlocks {
public:
    // facet_count must be at least 1; the facets need not be in place yet. Throws std::bad_alloc
    // when the ring cannot be had.
    FacetStatsInBlocks(const float* facets, int64_t facet_count, int64_t block_facets, int64_t slot_count);
    ~FacetStatsInBlocks();
    FacetStatsInBlocks(const FacetStatsInBlocks&) = delete;
    FacetStatsInBlocks& operator=(const FacetStatsInBlocks&) = delete;

    int64_t block_count() const;
    // Any thread, once the facets of `block` are in place. Returns at once after stop().
    void take(int64_t block);
    // One thread, for the blocks in order from 0: waits until `block` is taken and adds it. False
    // once stopped.
    bool add(int64_t block);
    // Wakes every waiting thread; take and add return at once from now on.
    void stop();
    // The statistics, once every block is added.
    const FacetStats& result() const { return stats_; }

private:
    struct Slot {
        std::atomic<int64_t> taken{-1};
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    int64_t facets_in(int64_t block) const;
    double* terms_of(int64_t block) const;

    const float* facets_;
    int64_t facet_count_;
    int64_t block_facets_;
    int64_t slot_count_;
    std::unique_ptr<double[]> terms_;
    std::unique_ptr<Slot[]> slots_;
    FacetStats stats_;
    std::atomic<int64_t> added_{0};
    std::atomic<int64_t> taken_count_{0};
    std::atomic<bool> stopped_{false};
};
