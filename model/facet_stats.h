// The box, area and six times the signed volume of a run of facets (18 floats each), as the model
// statistics take them: the box over every vertex position starting from the first one, the two
// sums accumulated in double in facet order over the facets with area. A large run is taken by
// several threads, whose partial boxes and per-facet terms are combined in facet order, so that
// every bit of the result is that of one pass.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

struct FacetStats {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    double area = 0.0;
    double six_volume = 0.0;
};

// One pass on the calling thread. facet_count must be at least 1.
FacetStats facet_stats_one_pass(const float* facets, int64_t facet_count);
// The same result, the facets taken in rounds of round_facets, each split between `threads` threads.
FacetStats facet_stats_in_parallel(const float* facets, int64_t facet_count, unsigned threads, int64_t round_facets);
// The one pass for a small run, else in parallel on the machine's cores.
FacetStats facet_stats(const float* facets, int64_t facet_count);
