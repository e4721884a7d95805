#include "model/stl_read_common.h"

#include "model/parallel_memory.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

namespace {

// byte / 255 in single precision, for every byte.
const std::array<float, 256> kByteColour = [] {
    std::array<float, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<float>(b) / 255.0f;
    return table;
}();

size_t floats_for(int64_t facets, int32_t per_facet) { return static_cast<size_t>(facets) * static_cast<size_t>(per_facet); }

} // namespace

bool facet_count_fits(int64_t stored_facets, int64_t new_facets)
{
    return new_facets >= 0 && new_facets <= kMaxFileFacets && stored_facets + new_facets <= kMaxStoreFacets;
}

namespace {

// Facets staged before they are appended: small enough to stay in the first-level caches.
constexpr size_t kStagedFacets = 128;
constexpr size_t kStagedPickA = kStagedFacets * kFloatsPerFacet;
constexpr size_t kStagedPickB = kStagedPickA + kStagedFacets * kPickFloatsPerFacet;
constexpr size_t kStagedSectionA = kStagedPickB + kStagedFacets * kPickFloatsPerFacet;
constexpr size_t kStagedSectionB = kStagedSectionA + kStagedFacets * kSectionPickFloatsPerFacet;
constexpr size_t kStagedFloats = kStagedSectionB + kStagedFacets * kSectionPickFloatsPerFacet;

// Cuts or pads the array to the loaded models' floats and reserves room for total floats.
void reserve_exactly(std::vector<float>& array, size_t loaded, size_t total)
{
    array.resize(loaded);
    if (array.capacity() >= total)
        return;
    array.reserve(total);
    advise_huge_pages(array.data(), array.capacity() * sizeof(float));
}

// Makes the pages of the next floats behind the array's contents ready, within its capacity.
void prepare_room(std::vector<float>& array, size_t floats)
{
    const size_t room = std::min(floats, array.capacity() - array.size());
    prepare_pages_in_parallel(array.data() + array.size(), room * sizeof(float));
}

// Writes colour `copies` times from out.
void put_colour(float* out, const std::array<float, 3>& colour, int copies)
{
    for (int k = 0; k < copies; ++k, out += 3) {
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
    }
}

void append(std::vector<float>& array, const float* begin, size_t count) { array.insert(array.end(), begin, begin + count); }

} // namespace

namespace {

// The five arrays with their floats per facet, in one order.
template <class Store>
auto facet_arrays(Store& store)
{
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
        std::vector<float>& array = *arrays[i].first;
        array.resize(floats_for(loaded, arrays[i].second));
        if (array.capacity() > capacity_before_[i])
            array.shrink_to_fit();
    }
}

void prepare_facet_pages(ModelSet& store, int64_t facets)
{
    if (facets <= 0)
        return;
    for (const auto& [array, per_facet] : facet_arrays(store))
        prepare_room(*array, floats_for(facets, per_facet));
}

FacetAppender::FacetAppender(ModelSet& store) : store_(store), staged_(kStagedFloats) {}

float* FacetAppender::add(uint32_t facet_id)
{
    if (count_ == kStagedFacets)
        flush();
    const std::array<float, 3> colour_a = {kByteColour[(facet_id >> 24) & 0xFF], kByteColour[(facet_id >> 16) & 0xFF],
                                           kByteColour[(facet_id >> 8) & 0xFF]};
    const std::array<float, 3> colour_b = {kByteColour[facet_id & 0xFF], 0.0f, 0.0f};
    float* staged = staged_.data();
    // one colour per vertex of the facet, one per end point of its section segment
    put_colour(staged + kStagedPickA + count_ * kPickFloatsPerFacet, colour_a, 3);
    put_colour(staged + kStagedPickB + count_ * kPickFloatsPerFacet, colour_b, 3);
    put_colour(staged + kStagedSectionA + count_ * kSectionPickFloatsPerFacet, colour_a, 2);
    put_colour(staged + kStagedSectionB + count_ * kSectionPickFloatsPerFacet, colour_b, 2);
    return staged + count_++ * kFloatsPerFacet;
}

void FacetAppender::flush()
{
    append(store_.vertices, staged_.data(), count_ * kFloatsPerFacet);
    append(store_.pick_colour_a, staged_.data() + kStagedPickA, count_ * kPickFloatsPerFacet);
    append(store_.pick_colour_b, staged_.data() + kStagedPickB, count_ * kPickFloatsPerFacet);
    append(store_.section_pick_colour_a, staged_.data() + kStagedSectionA, count_ * kSectionPickFloatsPerFacet);
    append(store_.section_pick_colour_b, staged_.data() + kStagedSectionB, count_ * kSectionPickFloatsPerFacet);
    count_ = 0;
}
