#include "model/facet_stats.h"

#include "model/model_set.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <barrier>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// From this many facets on the statistics are taken in parallel.
constexpr int64_t kParallelFacets = 65'536;
constexpr unsigned kMostThreads = 8;
// Facets taken per round of the threads: their terms take 2 MiB.
constexpr int64_t kRoundFacets = int64_t{1} << 17;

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
bool facet_terms(const float* facet, double& area, double& six_volume)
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

// One thread's share: the box of its vertices, starting from nothing (so that combining the
// shares in order gives the box of one pass), and the terms of its facets, zero for a facet
// without area. Adding +0.0 leaves a sum as it was: the sums start at +0.0 and never become -0.0.
void share_stats(const float* facets, int64_t first, int64_t end, glm::vec3& min, glm::vec3& max, double* terms)
{
    min = glm::vec3(kInfinity);
    max = glm::vec3(-kInfinity);
    for (int64_t f = first; f < end; ++f) {
        const float* facet = facets + kFloatsPerFacet * f;
        for (int vertex = 0; vertex < 3; ++vertex)
            grow(min, max, position_at(facet, vertex));
        double area = 0.0;
        double six_volume = 0.0;
        facet_terms(facet, area, six_volume);
        terms[2 * f] = area;
        terms[2 * f + 1] = six_volume;
    }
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

FacetStats facet_stats_in_parallel(const float* facets, int64_t facet_count, unsigned threads, int64_t round_facets)
{
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(std::min<int64_t>(facet_count, 1024))));
    // Two terms per facet of a round, written once by their thread and read once in order; the
    // facets go in rounds through one small buffer, so that the terms take little fresh memory.
    round_facets = std::clamp<int64_t>(round_facets, 1, facet_count);
    std::unique_ptr<double[]> terms;
    try {
        terms.reset(new double[2 * static_cast<size_t>(round_facets)]);
    } catch (const std::bad_alloc&) {
        return facet_stats_one_pass(facets, facet_count);
    }

    FacetStats stats;
    stats.min = stats.max = position_at(facets, 0);
    std::vector<glm::vec3> mins(threads);
    std::vector<glm::vec3> maxes(threads);
    int64_t round = 0;
    // After every round, once each thread has done its share: the shares' boxes and the round's
    // terms taken in, in order.
    auto combine_round = [&]() noexcept {
        for (unsigned t = 0; t < threads; ++t) {
            for (int axis = 0; axis < 3; ++axis) {
                if (mins[t][axis] < stats.min[axis])
                    stats.min[axis] = mins[t][axis];
                if (maxes[t][axis] > stats.max[axis])
                    stats.max[axis] = maxes[t][axis];
            }
        }
        const int64_t count = std::min(round_facets, facet_count - round);
        double area = stats.area;
        double six_volume = stats.six_volume;
        for (int64_t i = 0; i < 2 * count; i += 2) {
            area += terms[i];
            six_volume += terms[i + 1];
        }
        stats.area = area;
        stats.six_volume = six_volume;
        round += round_facets;
    };
    std::barrier round_done(static_cast<std::ptrdiff_t>(threads), combine_round);
    auto work = [&](unsigned t) {
        for (int64_t start = 0; start < facet_count; start += round_facets) {
            const int64_t count = std::min(round_facets, facet_count - start);
            const int64_t share = (count + threads - 1) / threads;
            const int64_t first = std::min(count, share * t);
            const int64_t end = std::min(count, first + share);
            share_stats(facets + kFloatsPerFacet * start, first, end, mins[t], maxes[t], terms.get());
            round_done.arrive_and_wait();
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(work, t);
    work(0);
    for (std::thread& helper : helpers)
        helper.join();
    return stats;
}

FacetStats facet_stats(const float* facets, int64_t facet_count)
{
    if (facet_count < kParallelFacets)
        return facet_stats_one_pass(facets, facet_count);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return facet_stats_in_parallel(facets, facet_count, std::min(cores, kMostThreads), kRoundFacets);
}
