/*
 * Checks the search for pick candidates in a square of colour-id pixels read around a release
 * point. The ring scan gives the visiting order, and is_pick_target decides which pixels count.
 * collect_pick_candidates takes accepted pixels in scan order, up to kMaxPickCandidates. The id
 * decoders turn the pixels of the two facet passes into a facet index and a back-face flag.
 */
#include "view/pick_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

// White reads as nothing drawn, so only pixels set on top of it can become candidates.
PickWindow white_window()
{
    PickWindow window;
    window.fill(PickPixel{255, 255, 255});
    return window;
}

// Offsets run from -half to +half. Adding half makes (0, 0) the middle pixel, with dy choosing the
// row.
void set_pixel(PickWindow& window, int dx, int dy, PickPixel pixel)
{
    window[static_cast<size_t>(kPickWindowSide * (dy + kPickWindowHalf) + dx + kPickWindowHalf)] = pixel;
}

TEST(RingScan, VisitsEveryPixelRingByRingWithRingCornersTwice)
{
    const auto& offsets = ring_scan_offsets();
    std::map<std::pair<int, int>, int> visits;
    int previous_ring = 0;
    // The ring is the larger of |dx| and |dy|, and rings must never shrink along the scan.
    for (const PickOffset& o : offsets) {
        const int ring = std::max(std::abs(o.dx), std::abs(o.dy));
        EXPECT_GE(ring, previous_ring) << "rings run outwards";
        EXPECT_LE(ring, kPickWindowHalf);
        previous_ring = ring;
        ++visits[{o.dx, o.dy}];
    }
    // 121 distinct offsets fill an 11 by 11 square. Each ring corner is listed twice, and every
    // other pixel, the middle included, once.
    EXPECT_EQ(visits.size(), 121u);
    for (const auto& [offset, count] : visits) {
        const bool corner = std::abs(offset.first) == std::abs(offset.second) && offset.first != 0;
        EXPECT_EQ(count, corner ? 2 : 1) << offset.first << "," << offset.second;
    }
    // The start of the scan: the release point, then ring 1 from its left column, corners repeated.
    const PickOffset first[] = {{0, 0}, {-1, -1}, {1, -1}, {-1, -1}, {-1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (size_t i = 0; i < std::size(first); ++i) {
        EXPECT_EQ(offsets[i].dx, first[i].dx) << i;
        EXPECT_EQ(offsets[i].dy, first[i].dy) << i;
    }
}

TEST(PickTarget, AcceptsOnlyKnownKindsOfLoadedModelsAndTheThreeAxes)
{
    // Green and blue give the model as green times 256 plus blue, so (1, 44) is 300, accepted only
    // when more than 300 models are loaded. A reference line's blue is its axis, 0 to 2, and the
    // model count does not matter for it.
    struct Case {
        const char* name;
        PickPixel pixel;
        int32_t model_count;
        bool accepted;
    } const cases[] = {
        {"facet of model 0", {11, 0, 0}, 1, true},
        {"facet of a model not loaded", {11, 0, 1}, 1, false},
        {"box edge of model 300", {13, 1, 44}, 301, true},
        {"box edge of model 300 with 300 loaded", {13, 1, 44}, 300, false},
        {"section segment", {14, 0, 2}, 3, true},
        {"reference line along Z", {18, 0, 2}, 0, true},
        {"reference line with axis 3", {18, 0, 3}, 5, false},
        {"reference line with a high byte", {18, 1, 0}, 512, false},
        {"nothing drawn", {255, 255, 255}, 512, false},
        {"outside the image", {0, 0, 0}, 1, false},
        {"unknown kind", {12, 0, 0}, 1, false},
        {"no model loaded", {11, 0, 0}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_pick_target(c.pixel, c.model_count), c.accepted) << c.name;
}

TEST(CollectPickCandidates, TakesTheFirstFiveInScanOrder)
{
    // Every pixel a facet of model 0: the candidates are the first five offsets of the scan.
    PickWindow window;
    // Every pixel is accepted, so the candidates are exactly the first five scan offsets,
    // including the repeated corner (-1, -1).
    window.fill(PickPixel{11, 0, 0});
    PickCandidate out[kMaxPickCandidates];
    ASSERT_EQ(collect_pick_candidates(window, 1, out), kMaxPickCandidates);
    for (int i = 0; i < kMaxPickCandidates; ++i) {
        EXPECT_EQ(out[i].dx, ring_scan_offsets()[static_cast<size_t>(i)].dx) << i;
        EXPECT_EQ(out[i].dy, ring_scan_offsets()[static_cast<size_t>(i)].dy) << i;
        EXPECT_EQ(out[i].kind, pick_facet);
        EXPECT_EQ(out[i].facet, 0);
    }
}

TEST(CollectPickCandidates, ReadsKindModelAndOffsetAndCountsARingCornerTwice)
{
    PickWindow window = white_window();
    // (1, 1) is a ring-1 corner and fills two slots. (-5, 4) sits in ring 5 and comes last. (2, 0)
    // belongs to model 512 with 512 models loaded, so it is skipped.
    set_pixel(window, 1, 1, {13, 1, 44});   // a ring corner: visited twice
    set_pixel(window, -5, 4, {18, 0, 1});   // outermost ring
    set_pixel(window, 2, 0, {11, 2, 0});    // model 512: not loaded
    PickCandidate out[kMaxPickCandidates];
    ASSERT_EQ(collect_pick_candidates(window, 512, out), 3);
    EXPECT_EQ(out[0].kind, pick_box_edge);
    EXPECT_EQ(out[0].model, 300);
    EXPECT_EQ(out[0].dx, 1);
    EXPECT_EQ(out[0].dy, 1);
    EXPECT_EQ(out[1].dx, 1);
    EXPECT_EQ(out[1].dy, 1);
    EXPECT_EQ(out[2].kind, pick_reference_line);
    EXPECT_EQ(out[2].model, 1);
    EXPECT_EQ(out[2].dx, -5);
    EXPECT_EQ(out[2].dy, 4);

    // An all-white window gives no candidates.
    EXPECT_EQ(collect_pick_candidates(white_window(), 512, out), 0);
}

TEST(PickIds, DecodeModelFacetEdgeAndBackFace)
{
    EXPECT_EQ(pick_model_index({11, 1, 44}), 300);
    // Facet with bytes 1, 2, 3, 4 from the highest: (1, 2, 3) in pass A, red 4 in pass B.
    EXPECT_EQ(pick_facet_index({1, 2, 3}, {4, 0, 0}), 0x01020304);
    EXPECT_EQ(pick_facet_index({255, 255, 255}, {255, 255, 255}), kNoFacet);
    // A box edge: pass A black, its id in pass B's red.
    EXPECT_EQ(pick_facet_index({0, 0, 0}, {7, 0, 0}), 7);
    // Green 255 in pass B marks a facet seen from behind.
    EXPECT_TRUE(pick_seen_from_behind({4, 255, 0}));
    EXPECT_FALSE(pick_seen_from_behind({4, 0, 0}));

    PickCandidate c;
    assign_candidate_facet(c, {0, 0, 1}, {2, 0, 0});
    // (0, 0, 1) over (2, 0, 0) gives 1 times 256 plus 2 = 258.
    EXPECT_EQ(c.facet, 258);
    // A reference line is not drawn in the facet passes: its facet stays 0.
    assign_candidate_facet(c, {255, 255, 255}, {255, 255, 255});
    EXPECT_EQ(c.facet, 0);
}

} // namespace
