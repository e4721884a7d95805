// What the three STL readers share: the facet limits, growing the store's arrays for a new model,
// appending its facets, and the reading progress window (file_progress.h).
#pragma once

#include "model/model_set.h"
#include "model/file_progress.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// The message of a file that cannot be read as STL.
inline constexpr std::u16string_view kReadFailedMessage = u"STLファイルの読み込みに失敗しました。";

// Most facets one file may hold.
inline constexpr int64_t kMaxFileFacets = 150'000'000;
// Most facets all models together may hold: the arrays are indexed with signed 32-bit numbers at
// 18 floats per facet (119,304,647).
inline constexpr int64_t kMaxStoreFacets = INT32_MAX / kFloatsPerFacet;

// Whether a file of new_facets facets may join a store of stored_facets: at most 150,000,000 per
// file and 119,304,647 for all models together.
bool facet_count_fits(int64_t stored_facets, int64_t new_facets);

// Room in `vertices` and the four pick-colour arrays for the facets of the file being read, behind
// the store.total_facet_count facets of the loaded models.
class FacetRoom {
public:
    // Remembers what the arrays hold before the read.
    explicit FacetRoom(ModelSet& store);
    // Cuts each array to the loaded models and reserves its capacity at the exact final size, so
    // that appending never reallocates. False, with every array as it was, when memory runs out.
    bool reserve(int64_t new_facets);
    // After a refused read: cuts the arrays back to the loaded models and returns the memory the
    // read reserved beyond what the arrays held before it.
    void give_back();
    // Has the pages of memory the reservation took afresh for the new facets made present, on
    // several threads, ahead of a reader that writes them all; capacity kept from before (a
    // cleared store) has its pages already. Only for facets the file is known to hold: a count
    // that promises more would have that memory committed for nothing.
    void make_pages_present(int64_t new_facets);
    // The arrays lengthened over their reserved room to hold the new facets, for a reader that
    // then writes the facets' places on several threads. The new places are not written here, so
    // their memory is taken only as the reader writes them: the reader writes every one of them,
    // or gives the room back.
    void lengthen(int64_t new_facets);

private:
    ModelSet& store_;
    std::array<size_t, 5> capacity_before_;
};

// Has the pages of the next `facets` facets of `vertices` (within the reserved room) made present
// ahead of the reader, several threads at a time: a large model's page faults then do not all fall
// on the reading loop. Contents and sizes do not change. Callers pass only facets the file can
// really hold, so that a count promising more than the file never commits that memory.
void prepare_vertex_pages(ModelSet& store, int64_t facets);


// Appends facets to the store's `vertices` through a small staging buffer; their pick colours
// are written beside it (PickColourFill).
class FacetAppender {
public:
    explicit FacetAppender(ModelSet& store);
    // The 18 floats to fill for the next facet.
    float* add();
    // Appends what is staged to the store. Called at the end of every block and of the read.
    void flush();

private:
    ModelSet& store_;
    std::vector<float> staged_;
    size_t count_ = 0;
};
