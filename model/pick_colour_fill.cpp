#include "model/pick_colour_fill.h"

#include <algorithm>
#include <array>

namespace {

// From this many facets on the colours are written on helper threads.
constexpr int64_t kHelperFacets = 50'000;
// How far the helpers may run ahead of the reader, in facets.
constexpr int64_t kLookahead = 65'536;
// Facets of colours generated at a time before they are appended.
constexpr int64_t kChunkFacets = 512;

// byte / 255 in single precision, for every byte.
const std::array<float, 256> kByteColour = [] {
    std::array<float, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<float>(b) / 255.0f;
    return table;
}();

// Colour A of a facet id: bytes 3, 2, 1 over 255; colour B: byte 0 over 255, then 0, 0.
std::array<float, 3> colour_of(uint32_t facet_id, bool colour_b)
{
    if (colour_b)
        return {kByteColour[facet_id & 0xFF], 0.0f, 0.0f};
    return {kByteColour[(facet_id >> 24) & 0xFF], kByteColour[(facet_id >> 16) & 0xFF],
            kByteColour[(facet_id >> 8) & 0xFF]};
}

// Writes `copies` of each facet's colour from out.
void put_colours(float* out, int64_t first_id, int64_t count, int copies, bool colour_b)
{
    for (int64_t f = 0; f < count; ++f) {
        const std::array<float, 3> colour = colour_of(static_cast<uint32_t>(first_id + f), colour_b);
        for (int k = 0; k < copies; ++k, out += 3) {
            out[0] = colour[0];
            out[1] = colour[1];
            out[2] = colour[2];
        }
    }
}

// Appends the colours of facets [first, end), `copies` per facet (three per facet's vertices, two
// per end point of its section segment).
void append_colours(FloatArray& array, int64_t first, int64_t end, int copies, bool colour_b)
{
    std::array<float, kChunkFacets * 9> chunk;
    for (int64_t start = first; start < end; start += kChunkFacets) {
        const int64_t stop = std::min(end, start + kChunkFacets);
        put_colours(chunk.data(), start, stop - start, copies, colour_b);
        array.insert(array.end(), chunk.data(), chunk.data() + (stop - start) * 3 * copies);
    }
}

} // namespace

void write_pick_colours(ModelSet& store, int64_t first_position, int64_t first_id, int64_t count)
{
    const auto at = [first_position](FloatArray& array, int per_facet) {
        return array.data() + static_cast<size_t>(first_position) * static_cast<size_t>(per_facet);
    };
    put_colours(at(store.pick_colour_a, kPickFloatsPerFacet), first_id, count, 3, false);
    put_colours(at(store.pick_colour_b, kPickFloatsPerFacet), first_id, count, 3, true);
    put_colours(at(store.section_pick_colour_a, kSectionPickFloatsPerFacet), first_id, count, 2, false);
    put_colours(at(store.section_pick_colour_b, kSectionPickFloatsPerFacet), first_id, count, 2, true);
}

PickColourFill::PickColourFill(ModelSet& store, int64_t facet_count) : store_(store), facet_count_(facet_count)
{
    if (facet_count_ < kHelperFacets)
        return;
    helpers_.emplace_back([this] { fill(store_.pick_colour_a, 3, false); });
    helpers_.emplace_back([this] { fill(store_.pick_colour_b, 3, true); });
    helpers_.emplace_back([this] { fill(store_.section_pick_colour_a, 2, false); });
    helpers_.emplace_back([this] { fill(store_.section_pick_colour_b, 2, true); });
}

PickColourFill::~PickColourFill() { stop(); }

void PickColourFill::fill(FloatArray& array, int copies, bool colour_b)
{
    int64_t written = 0;
    while (written < facet_count_) {
        const int64_t allowed = allowed_.load(std::memory_order_acquire);
        const int64_t end = std::min(facet_count_, allowed + kLookahead);
        if (stopped_.load(std::memory_order_acquire))
            return;
        if (written < end) {
            const int64_t stop = std::min(end, written + kLookahead / 4);
            append_colours(array, written, stop, copies, colour_b);
            written = stop;
            continue;
        }
        allowed_.wait(allowed, std::memory_order_acquire);
    }
}

void PickColourFill::reach(int64_t facets)
{
    facets = std::min(facets, facet_count_);
    if (helpers_.empty()) {
        if (facets > written_inline_) {
            append_colours(store_.pick_colour_a, written_inline_, facets, 3, false);
            append_colours(store_.pick_colour_b, written_inline_, facets, 3, true);
            append_colours(store_.section_pick_colour_a, written_inline_, facets, 2, false);
            append_colours(store_.section_pick_colour_b, written_inline_, facets, 2, true);
            written_inline_ = facets;
        }
        return;
    }
    // The helpers are woken only when they may go a good way further (or to the end): a wake-up per
    // block of the reader would cost more than the colours.
    const int64_t allowed = allowed_.load(std::memory_order_relaxed);
    if (facets >= allowed + kLookahead / 4 || (facets == facet_count_ && facets > allowed)) {
        allowed_.store(facets, std::memory_order_release);
        allowed_.notify_all();
    }
}

void PickColourFill::finish()
{
    reach(facet_count_);
    for (std::thread& helper : helpers_)
        helper.join();
    helpers_.clear();
}

void PickColourFill::stop()
{
    stopped_.store(true, std::memory_order_release);
    // A waiting helper wakes to see the stop.
    allowed_.fetch_add(1, std::memory_order_release);
    allowed_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
    helpers_.clear();
}
