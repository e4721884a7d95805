// The candidates of a measurement click: the pixels near the release point that the file pass
// marked as something to snap to, found ring by ring outwards in an 11 x 11 window.
#pragma once

#include "view/pick_ids.h"
#include "view/pick_window.h"

#include <array>
#include <cstdint>
#include <span>

// A measurement click resolves at most this many candidates, the nearest in scan order.
inline constexpr int32_t kMaxPickCandidates = 5;

// One pixel worth resolving: its kind (the file pass's red), its model (for a reference line:
// the axis), its facet (from passes A and B; a box edge's id), its offset from the release point
// and the two facet-pass pixels.
struct PickCandidate {
    int32_t kind = 0;
    int32_t model = 0;
    int32_t facet = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    PickPixel pass_a;
    PickPixel pass_b;
};


// The ring scan: for r = 0 to 5 and l = -r to r, the offset (-r, l), then for r > 0 also (r, l),
// (l, -r) and (l, r). The corners of each ring come twice, so a corner pixel can be a candidate
// twice. 141 offsets.
inline constexpr int32_t kRingScanLength = 1 + 4 * (3 + 5 + 7 + 9 + 11);
const std::array<PickOffset, kRingScanLength>& ring_scan_offsets();

// The window's pixel at an offset of -5..5 in each direction.
const PickPixel& window_pixel(const PickWindow& window, PickOffset offset);

// Fills out with the first candidates of the ring scan, stopping at kMaxPickCandidates; returns
// their number. Each starts with facet 0; the facet passes fill it in (assign_candidate_facet).
int32_t collect_pick_candidates(const PickWindow& window, int32_t model_count,
                                std::span<PickCandidate, kMaxPickCandidates> out);

// Stores the pixels of passes A and B read at the candidate's place and the facet they spell;
// where neither pass drew (all ones) the facet stays 0.
void assign_candidate_facet(PickCandidate& candidate, const PickPixel& pass_a, const PickPixel& pass_b);
