// The four pick-colour arrays of a model being read. A facet's colours depend on its index within
// its model alone, so they are written beside the reading of the facets: on helper threads, one
// per array, for a large model, and on the reading thread for a small one. They never run more
// than a bounded number of facets ahead of the facets the reader has reached, so that a count
// promising more than the file holds never commits that memory.
#pragma once

#include "model/model_set.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// Writes the colours of facet ids first_id to first_id + count - 1 into the four arrays at facet
// positions first_position onwards; the arrays must already hold those positions.
void write_pick_colours(ModelSet& store, int64_t first_position, int64_t first_id, int64_t count);

class PickColourFill {
public:
    // Appends the colours of facets 0 to facet_count - 1 behind what the arrays hold; their
    // capacity must hold them all (FacetRoom::reserve), so that nothing is reallocated.
    PickColourFill(ModelSet& store, int64_t facet_count);
    // Stops the helpers and waits for them.
    ~PickColourFill();
    PickColourFill(const PickColourFill&) = delete;
    PickColourFill& operator=(const PickColourFill&) = delete;

    // The reader has reached `facets` facets: their colours, and some beyond, may be written.
    void reach(int64_t facets);
    // Waits until every colour is written. Called once the read has succeeded.
    void finish();
    // Stops writing and waits for the helpers; the arrays may hold any part of the colours.
    void stop();

private:
    void fill(FloatArray& array, int copies, bool colour_b);

    ModelSet& store_;
    int64_t facet_count_;
    std::atomic<int64_t> allowed_{0};
    std::atomic<bool> stopped_{false};
    std::vector<std::thread> helpers_;
    int64_t written_inline_ = 0;
};
