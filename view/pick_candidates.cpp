/*
 * Builds the ring-scan offsets once and reads window pixels through them. The first marked pixels
 * become candidates, which assign_candidate_facet later completes from the facet passes.
 */
#include "view/pick_candidates.h"

namespace {

std::array<PickOffset, kRingScanLength> make_ring_scan()
{
    std::array<PickOffset, kRingScanLength> offsets{};
    size_t next = 0;
    for (int32_t r = 0; r <= kPickWindowHalf; ++r) {
        for (int32_t l = -r; l <= r; ++l) {
            // For r = 1 at l = -1 this yields (-1, -1), (1, -1), (-1, -1) and (-1, 1), so corners
            // repeat; by r = 1 there are 1 + 4 x 3 offsets in all.
            offsets[next++] = {-r, l};
            if (r > 0) {
                offsets[next++] = {r, l};
                offsets[next++] = {l, -r};
                offsets[next++] = {l, r};
            }
        }
    }
    return offsets;
}

} // namespace

const std::array<PickOffset, kRingScanLength>& ring_scan_offsets()
{
    // A function-local static, built on the first call and shared after that.
    static const std::array<PickOffset, kRingScanLength> offsets = make_ring_scan();
    return offsets;
}

const PickPixel& window_pixel(const PickWindow& window, PickOffset offset)
{
    const int32_t i = offset.dx + kPickWindowHalf;
    const int32_t j = offset.dy + kPickWindowHalf;
    // Row-major by dy: offset (0, 0) gives index 5 x 11 + 5 = 60, the centre.
    return window[static_cast<size_t>(kPickWindowSide * j + i)];
}

int32_t collect_pick_candidates(const PickWindow& window, int32_t model_count,
                                std::span<PickCandidate, kMaxPickCandidates> out)
{
    int32_t count = 0;
    for (const PickOffset& offset : ring_scan_offsets()) {
        const PickPixel& pixel = window_pixel(window, offset);
        if (!is_pick_target(pixel, model_count))
            continue;
        PickCandidate& candidate = out[static_cast<size_t>(count)];
        // Reset so that no field from an earlier use of this slot survives.
        candidate = PickCandidate{};
        candidate.kind = pixel.red;
        candidate.model = pick_model_index(pixel);
        candidate.dx = offset.dx;
        candidate.dy = offset.dy;
        if (++count == kMaxPickCandidates)
            break;
    }
    return count;
}

void assign_candidate_facet(PickCandidate& candidate, const PickPixel& pass_a, const PickPixel& pass_b)
{
    candidate.pass_a = pass_a;
    candidate.pass_b = pass_b;
    const int32_t facet = pick_facet_index(pass_a, pass_b);
    candidate.facet = facet == kNoFacet ? 0 : facet;
}
