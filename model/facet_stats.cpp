#include "model/facet_stats.h"

#include "model/model_set.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <vector>

namespace {

// From this many facets on the statistics are taken in parallel.
constexpr int64_t kParallelFacets = 65'536;
constexpr unsigned kMostThreads = 8;
// Facets per block: each slot's terms take 64 KiB.
constexpr int64_t kBlockFacets = 4096;

// Takes in v per axis: a value replaces the bound only when it lies strictly beyond it, so the
// first of equal values stays and a NaN never enters.
void grow(glm::vec3& min, glm::vec3& max, glm::vec3 v)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (v[axis] < min[axis])
            min[axis] = v[axis];
        if (v[axis] > max[axis])
            max[axis] = v[axis];
    }
}

glm::vec3 position_at(const float* facet, int vertex) { return {facet[6 * vertex], facet[6 * vertex + 1], facet[6 * vertex + 2]}; }

glm::dvec3 difference(glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 d = a - b; // subtracted in float, then widened
    return {d.x, d.y, d.z};
}

double dot(glm::dvec3 a, glm::dvec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

glm::dvec3 widened(glm::vec3 v) { return {v.x, v.y, v.z}; }

// p0 . (p1 x p2): six times the signed volume of the tetrahedron of the facet and the origin.
double triple_product(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2)
{
    const glm::dvec3 a = widened(p1);
    const glm::dvec3 b = widened(p2);
    const glm::dvec3 cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return dot(widened(p0), cross);
}

// A facet's area and six times its signed volume; false for a facet without area, which adds to
// neither sum.
[[gnu::always_inline]] inline bool facet_terms(const float* facet, double& area, double& six_volume)
{
    const glm::vec3 p0 = position_at(facet, 0);
    const glm::vec3 p1 = position_at(facet, 1);
    const glm::vec3 p2 = position_at(facet, 2);
    const glm::dvec3 a = difference(p2, p0);
    const glm::dvec3 b = difference(p1, p0);
    const double ab = dot(a, b);
    const double q = dot(a, a) * dot(b, b) - ab * ab; // squared length of a x b
    if (!(q > 0.0))
        return false;
    area = std::sqrt(q) * 0.5;
    six_volume = triple_product(p0, p1, p2);
    return true;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The bounds of a run of vertex positions, four lanes wide: x, y, z and a fourth float (the normal's
// x) that is never read back. Written as plain comparisons, which the compiler turns into vector
// minimum and maximum instructions of exactly these semantics (the bound stays on equality and NaN).
struct LaneBox {
    float min[4];
    float max[4];

    void take(const float* vertex)
    {
        float v[4];
        std::memcpy(v, vertex, sizeof v);
        for (int lane = 0; lane < 4; ++lane) {
            min[lane] = v[lane] < min[lane] ? v[lane] : min[lane];
            max[lane] = v[lane] > max[lane] ? v[lane] : max[lane];
        }
    }
};

// One thread's share: the box of its vertices, starting from nothing (so that combining the
// shares in order gives the box of one pass), and the terms of its facets, zero for a facet
// without area. Adding +0.0 leaves a sum as it was: the sums start at +0.0 and never become -0.0.
void share_stats(const float* facets, int64_t first, int64_t end, glm::vec3& min, glm::vec3& max, double* terms)
{
    LaneBox box{{kInfinity, kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity, -kInfinity}};
    for (int64_t f = first; f < end; ++f) {
        const float* facet = facets + kFloatsPerFacet * f;
        for (int vertex = 0; vertex < 3; ++vertex)
            box.take(facet + 6 * vertex);
        double area = 0.0;
        double six_volume = 0.0;
        facet_terms(facet, area, six_volume);
        terms[2 * f] = area;
        terms[2 * f + 1] = six_volume;
    }
    min = glm::vec3(box.min[0], box.min[1], box.min[2]);
    max = glm::vec3(box.max[0], box.max[1], box.max[2]);
}

} // namespace

FacetStats facet_stats_one_pass(const float* facets, int64_t facet_count)
{
    FacetStats stats;
    stats.min = stats.max = position_at(facets, 0);
    for (int64_t f = 0; f < facet_count; ++f) {
        const float* facet = facets + kFloatsPerFacet * f;
        for (int vertex = 0; vertex < 3; ++vertex)
            grow(stats.min, stats.max, position_at(facet, vertex));
    }
    for (int64_t f = 0; f < facet_count; ++f) {
        double area;
        double six_volume;
        if (facet_terms(facets + kFloatsPerFacet * f, area, six_volume)) {
            stats.area += area;
            stats.six_volume += six_volume;
        }
    }
    return stats;
}

FacetStatsInBlocks::FacetStatsInBlocks(const float* facets, int64_t facet_count, int64_t block_facets,
                                       int64_t slot_count)
    : facets_(facets), facet_count_(facet_count), block_facets_(std::max<int64_t>(1, block_facets)),
      slot_count_(std::max<int64_t>(1, slot_count)),
      terms_(new double[2 * static_cast<size_t>(block_facets_) * static_cast<size_t>(slot_count_)]),
      slots_(new Slot[static_cast<size_t>(slot_count_)])
{
}

FacetStatsInBlocks::~FacetStatsInBlocks() = default;

int64_t FacetStatsInBlocks::block_count() const { return (facet_count_ + block_facets_ - 1) / block_facets_; }

int64_t FacetStatsInBlocks::facets_in(int64_t block) const
{
    return std::min(block_facets_, facet_count_ - block * block_facets_);
}

double* FacetStatsInBlocks::terms_of(int64_t block) const
{
    return terms_.get() + 2 * static_cast<size_t>(block_facets_) * static_cast<size_t>(block % slot_count_);
}

void FacetStatsInBlocks::take(int64_t block)
{
    // The slot is free once the block that used it before, slot_count blocks earlier, is added.
    for (int64_t added = added_.load(std::memory_order_acquire); added <= block - slot_count_;
         added = added_.load(std::memory_order_acquire)) {
        if (stopped_.load(std::memory_order_acquire))
            return;
        added_.wait(added, std::memory_order_acquire);
    }
    if (stopped_.load(std::memory_order_acquire))
        return;
    Slot& slot = slots_[static_cast<size_t>(block % slot_count_)];
    share_stats(facets_ + kFloatsPerFacet * block * block_facets_, 0, facets_in(block), slot.min, slot.max,
                terms_of(block));
    slot.taken.store(block, std::memory_order_release);
    taken_count_.fetch_add(1, std::memory_order_release);
    taken_count_.notify_one();
}

bool FacetStatsInBlocks::add(int64_t block)
{
    const Slot& slot = slots_[static_cast<size_t>(block % slot_count_)];
    for (;;) {
        const int64_t count = taken_count_.load(std::memory_order_acquire);
        if (stopped_.load(std::memory_order_acquire))
            return false;
        if (slot.taken.load(std::memory_order_acquire) == block)
            break;
        taken_count_.wait(count, std::memory_order_acquire);
    }
    // The box starts from the first vertex, which is in place once the first block is taken.
    if (block == 0)
        stats_.min = stats_.max = position_at(facets_, 0);
    for (int axis = 0; axis < 3; ++axis) {
        if (slot.min[axis] < stats_.min[axis])
            stats_.min[axis] = slot.min[axis];
        if (slot.max[axis] > stats_.max[axis])
            stats_.max[axis] = slot.max[axis];
    }
    const double* terms = terms_of(block);
    double area = stats_.area;
    double six_volume = stats_.six_volume;
    for (int64_t i = 0; i < 2 * facets_in(block); i += 2) {
        area += terms[i];
        six_volume += terms[i + 1];
    }
    stats_.area = area;
    stats_.six_volume = six_volume;
    added_.store(block + 1, std::memory_order_release);
    added_.notify_all();
    return true;
}

void FacetStatsInBlocks::stop()
{
    stopped_.store(true, std::memory_order_release);
    // Both counters change, so that every wait on them returns and sees the stop.
    added_.fetch_add(slot_count_ + block_count(), std::memory_order_release);
    added_.notify_all();
    taken_count_.fetch_add(1, std::memory_order_release);
    taken_count_.notify_all();
}

FacetStats facet_stats_in_parallel(const float* facets, int64_t facet_count, unsigned threads, int64_t block_facets)
{
    std::optional<FacetStatsInBlocks> blocks;
    try {
        blocks.emplace(facets, facet_count, block_facets, 4 * static_cast<int64_t>(std::max(1u, threads)));
    } catch (const std::bad_alloc&) {
        return facet_stats_one_pass(facets, facet_count);
    }
    const int64_t block_count = blocks->block_count();
    threads = static_cast<unsigned>(std::clamp<int64_t>(threads, 1, block_count));
    std::atomic<int64_t> next{0};
    std::vector<std::thread> helpers;
    for (unsigned t = 0; t < threads; ++t) {
        helpers.emplace_back([&] {
            for (int64_t block = next++; block < block_count; block = next++)
                blocks->take(block);
        });
    }
    for (int64_t block = 0; block < block_count; ++block)
        blocks->add(block);
    for (std::thread& helper : helpers)
        helper.join();
    return blocks->result();
}

FacetStats facet_stats(const float* facets, int64_t facet_count)
{
    if (facet_count < kParallelFacets)
        return facet_stats_one_pass(facets, facet_count);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return facet_stats_in_parallel(facets, facet_count, std::min(cores, kMostThreads), kBlockFacets);
}
