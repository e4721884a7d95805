// The progress windows of the model readers and writers. A window opens only for a model of more
// than 100,000 facets, its label reading the facet count ("1,234,567 facets"), and closes when its
// object goes. The bar's range is 0 to 100 and the positions set stay below 100.
#pragma once

#include "platform/ui_services.h"

#include <cstdint>
#include <memory>

// Models of more facets than this get a progress window while they are read or written.
inline constexpr int64_t kProgressFacetThreshold = 100'000;
// Facets per progress step of the readers.
inline constexpr int64_t kFacetsPerBlock = 1000;

// The reading progress of one read: the facets go in blocks of 1,000.
class LoadProgress {
public:
    LoadProgress(UiServices& ui, int64_t facet_count);
    // Number of 1,000-facet blocks visited: facet_count / 1000 full ones and one for the rest,
    // which may be empty.
    int64_t block_count() const { return blocks_; }
    int64_t facet_count() const { return facet_count_; }
    // Facets in block i.
    int64_t facets_in_block(int64_t block) const;
    // Moves the bar to trunc(100 * block / block_count()) before the block is read.
    void begin_block(int64_t block);

private:
    int64_t facet_count_;
    int64_t blocks_;
    std::unique_ptr<ProgressSink> window_;
};

// The saving progress of one write of a model of facet_count facets, whose work counts
// total_units items (n for the STL writers, 5n for IGES) in one or more steps.
class SaveProgress {
public:
    SaveProgress(UiServices& ui, int64_t facet_count, int64_t total_units);
    // Before item `item` (counted from 0 within its step) of a step that began after units_before
    // items: when item is a multiple of facet_count / 10, moves the bar to
    // (int)((units_before + item) * 100.0 / total_units).
    void before_item(int64_t item, int64_t units_before = 0)
    {
        if (window_ && item % step_ == 0)
            move_to(units_before + item);
    }
    // Closes the window once the work is done.
    void close() { window_.reset(); }

private:
    void move_to(int64_t done);

    int64_t step_;
    int64_t total_units_;
    std::unique_ptr<ProgressSink> window_;
};
