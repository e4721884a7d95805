/*
 * Grows the store's five per-facet arrays for one new model and appends its facets. FacetRoom
 * records each array's capacity when built; reserve cuts the arrays back to the loaded facets and
 * reserves the exact final size; make_pages_present and lengthen then prepare that room; give_back
 * undoes a refused read. facet_arrays fixes one order, so capacity_before_ lines up with its array
 * by index. FacetAppender stages up to 128 facets and appends them to vertices only.
 */
#include "model/stl_read_common.h"

#include "model/parallel_memory.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

namespace {

// Multiplies in size_t: 119,304,647 facets times 18 gives 2,147,483,646 floats, with no int32
// overflow.
size_t floats_for(int64_t facets, int32_t per_facet) { return static_cast<size_t>(facets) * static_cast<size_t>(per_facet); }

} // namespace

bool facet_count_fits(int64_t stored_facets, int64_t new_facets)
{
    // A store of 119,000,000 facets refuses a file of 400,000, though that file is within the
    // per-file limit.
    return new_facets >= 0 && new_facets <= kMaxFileFacets && stored_facets + new_facets <= kMaxStoreFacets;
}

namespace {

// Facets staged before they are appended: small enough to stay in the first-level caches.
constexpr size_t kStagedFacets = 128;

// Cuts or pads the array (with zeros) to the loaded models' floats and reserves room for total
// floats.
void reserve_exactly(FloatArray& array, size_t loaded, size_t total)
{
    // With 10 loaded facets of vertices (180 floats), extra floats left by an earlier read are cut
    // and a shorter array is padded with zeros.
    if (array.size() > loaded)
        array.resize(loaded);
    else
        array.insert(array.end(), loaded - array.size(), 0.0f);
    // Capacity that already suffices is kept as it is, and no page advice is given for it.
    if (array.capacity() >= total)
        return;
    array.reserve(total);
    // The advice follows the reserve so that it covers the buffer just allocated.
    advise_huge_pages(array.data(), array.capacity() * sizeof(float));
}

// Makes the pages of the next floats behind the array's contents ready, within its capacity.
void prepare_room(FloatArray& array, size_t floats)
{
    // The room is capped at the reserved capacity, so a larger request prepares only the reserved
    // part.
    const size_t room = std::min(floats, array.capacity() - array.size());
    prepare_pages_in_parallel(array.data() + array.size(), room * sizeof(float));
}

void append(FloatArray& array, const float* begin, size_t count) { array.insert(array.end(), begin, begin + count); }

} // namespace

namespace {

// The five arrays with their floats per facet, in one order.
template <class Store>
auto facet_arrays(Store& store)
{
    // This order is the index into capacity_before_; reordering it mismatches give_back and
    // make_pages_present.
    return std::array{std::pair{&store.vertices, kFloatsPerFacet},
                      std::pair{&store.pick_colour_a, kPickFloatsPerFacet},
                      std::pair{&store.pick_colour_b, kPickFloatsPerFacet},
                      std::pair{&store.section_pick_colour_a, kSectionPickFloatsPerFacet},
                      std::pair{&store.section_pick_colour_b, kSectionPickFloatsPerFacet}};
}

} // namespace

FacetRoom::FacetRoom(ModelSet& store) : store_(store)
{
    const auto arrays = facet_arrays(store_);
    for (size_t i = 0; i < arrays.size(); ++i)
        capacity_before_[i] = arrays[i].first->capacity();
}

bool FacetRoom::reserve(int64_t new_facets)
{
    const int64_t loaded = store_.total_facet_count;
    // A failure in a later array leaves earlier ones reserved; give_back then cuts all five back.
    try {
        for (const auto& [array, per_facet] : facet_arrays(store_))
            reserve_exactly(*array, floats_for(loaded, per_facet), floats_for(loaded + new_facets, per_facet));
    } catch (const std::bad_alloc&) {
        give_back();
        return false;
    } catch (const std::length_error&) {
        give_back();
        return false;
    }
    return true;
}

void FacetRoom::give_back()
{
    const int64_t loaded = store_.total_facet_count;
    const auto arrays = facet_arrays(store_);
    for (size_t i = 0; i < arrays.size(); ++i) {
        FloatArray& array = *arrays[i].first;
        array.resize(floats_for(loaded, arrays[i].second));
        // Only arrays whose capacity grew during the read are shrunk; capacity held before it
        // stays.
        if (array.capacity() > capacity_before_[i])
            array.shrink_to_fit();
    }
}

void prepare_vertex_pages(ModelSet& store, int64_t facets)
{
    if (facets > 0)
        prepare_room(store.vertices, floats_for(facets, kFloatsPerFacet));
}

void FacetRoom::make_pages_present(int64_t new_facets)
{
    const auto arrays = facet_arrays(store_);
    for (size_t i = 0; i < arrays.size(); ++i) {
        // An unchanged capacity is memory from before the read, whose pages are taken as present.
        if (arrays[i].first->capacity() != capacity_before_[i])
            prepare_room(*arrays[i].first, floats_for(new_facets, arrays[i].second));
    }
}

void FacetRoom::lengthen(int64_t new_facets)
{
    // The new floats are left unwritten (FloatArray): the reader writes each of them.
    for (const auto& [array, per_facet] : facet_arrays(store_))
        array->resize(array->size() + floats_for(new_facets, per_facet));
}

FacetAppender::FacetAppender(ModelSet& store) : store_(store), staged_(kStagedFacets * kFloatsPerFacet) {}

float* FacetAppender::add()
{
    // The buffer is flushed before it is reused, so at most 128 facets are ever staged.
    if (count_ == kStagedFacets)
        flush();
    return staged_.data() + count_++ * kFloatsPerFacet;
}

void FacetAppender::flush()
{
    // The staged floats go to vertices only; the pick-colour arrays are filled elsewhere.
    append(store_.vertices, staged_.data(), count_ * kFloatsPerFacet);
    count_ = 0;
}
