#include "model/stl_read_common.h"

#include "model/count_text.h"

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

bool grow_facet_arrays(ModelSet& store, int64_t new_facets)
{
    const int64_t total = int64_t{store.total_facet_count} + new_facets;
    // Reserve all five at their exact size first, so that a failure leaves every size as it was.
    try {
        store.vertices.reserve(floats_for(total, kFloatsPerFacet));
        store.pick_colour_a.reserve(floats_for(total, kPickFloatsPerFacet));
        store.pick_colour_b.reserve(floats_for(total, kPickFloatsPerFacet));
        store.section_pick_colour_a.reserve(floats_for(total, kSectionPickFloatsPerFacet));
        store.section_pick_colour_b.reserve(floats_for(total, kSectionPickFloatsPerFacet));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    store.vertices.resize(floats_for(total, kFloatsPerFacet));
    store.pick_colour_a.resize(floats_for(total, kPickFloatsPerFacet));
    store.pick_colour_b.resize(floats_for(total, kPickFloatsPerFacet));
    store.section_pick_colour_a.resize(floats_for(total, kSectionPickFloatsPerFacet));
    store.section_pick_colour_b.resize(floats_for(total, kSectionPickFloatsPerFacet));
    return true;
}

void shrink_facet_arrays(ModelSet& store)
{
    const int64_t total = store.total_facet_count;
    store.vertices.resize(floats_for(total, kFloatsPerFacet));
    store.pick_colour_a.resize(floats_for(total, kPickFloatsPerFacet));
    store.pick_colour_b.resize(floats_for(total, kPickFloatsPerFacet));
    store.section_pick_colour_a.resize(floats_for(total, kSectionPickFloatsPerFacet));
    store.section_pick_colour_b.resize(floats_for(total, kSectionPickFloatsPerFacet));
}

void write_pick_colours(ModelSet& store, int64_t position, uint32_t facet_id)
{
    const float a0 = kByteColour[(facet_id >> 24) & 0xFF];
    const float a1 = kByteColour[(facet_id >> 16) & 0xFF];
    const float a2 = kByteColour[(facet_id >> 8) & 0xFF];
    const float b0 = kByteColour[facet_id & 0xFF];
    float* pick_a = store.pick_colour_a.data() + floats_for(position, kPickFloatsPerFacet);
    float* pick_b = store.pick_colour_b.data() + floats_for(position, kPickFloatsPerFacet);
    for (int vertex = 0; vertex < 3; ++vertex) {
        pick_a[3 * vertex] = a0;
        pick_a[3 * vertex + 1] = a1;
        pick_a[3 * vertex + 2] = a2;
        pick_b[3 * vertex] = b0;
        pick_b[3 * vertex + 1] = 0.0f;
        pick_b[3 * vertex + 2] = 0.0f;
    }
    float* section_a = store.section_pick_colour_a.data() + floats_for(position, kSectionPickFloatsPerFacet);
    float* section_b = store.section_pick_colour_b.data() + floats_for(position, kSectionPickFloatsPerFacet);
    for (int end = 0; end < 2; ++end) {
        section_a[3 * end] = a0;
        section_a[3 * end + 1] = a1;
        section_a[3 * end + 2] = a2;
        section_b[3 * end] = b0;
        section_b[3 * end + 1] = 0.0f;
        section_b[3 * end + 2] = 0.0f;
    }
}

LoadProgress::LoadProgress(UiServices& ui, int64_t facet_count)
    : facet_count_(facet_count), blocks_(facet_count / kFacetsPerBlock + 1)
{
    if (facet_count > kProgressFacetThreshold)
        window_ = ui.begin_progress(ProgressKind::load, facet_count_text(static_cast<int32_t>(facet_count)));
}

int64_t LoadProgress::facets_in_block(int64_t block) const
{
    const int64_t rest = facet_count_ - block * kFacetsPerBlock;
    return rest < kFacetsPerBlock ? rest : kFacetsPerBlock;
}

void LoadProgress::begin_block(int64_t block)
{
    if (window_)
        window_->set_position(static_cast<int>(100.0 * static_cast<double>(block) / static_cast<double>(blocks_)));
}
