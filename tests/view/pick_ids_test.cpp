// The colour-id encoding of the picking passes against its decoding: what the passes write reads
// back as the kind, model and facet it was written for.
#include "view/pick_ids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares all three bytes, for the expectations below.
bool same(const PickPixel& a, const PickPixel& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Each of the 256 byte values must survive the write and the read back: pick_channel(c) times 255
// rounds to c.
TEST(PickIds, EveryByteIsWrittenAsAValueTheSelectImageStoresExactly)
{
    // An 8-bit UNORM attachment stores round(v x 255).
    for (int32_t c = 0; c <= 255; ++c)
        EXPECT_EQ(std::lround(pick_channel(c) * 255.0f), c) << c;
    EXPECT_EQ(pick_channel(0), 0.0f);
    EXPECT_EQ(pick_channel(255), 1.0f);
}

TEST(PickIds, FilePassBytesOfKindsAndModels)
{
    struct Case {
        int32_t kind;
        int32_t model;
        PickPixel bytes;
    } const cases[] = {
        {pick_facet, 0, {11, 0, 0}},          {pick_facet, 1, {11, 0, 1}},
        {pick_facet, 300, {11, 1, 44}},       {pick_box_edge, 511, {13, 1, 255}},
        {pick_section_segment, 256, {14, 1, 0}}, {pick_reference_line, 2, {18, 0, 2}},
    };
    // Red carries the kind, and green times 256 plus blue carries the model: 511 is (1, 255) and
    // 256 is (1, 0).
    for (const Case& c : cases) {
        const PickPixel written = pick_file_bytes(c.kind, c.model);
        EXPECT_TRUE(same(written, c.bytes)) << c.kind << " " << c.model;
        EXPECT_EQ(written.red, c.kind);
        EXPECT_EQ(pick_model_index(written), c.model);
    }
}

TEST(PickIds, FacetPassBytesSpellTheFacetIndexAndTheBackFace)
{
    struct Case {
        uint32_t facet;
        bool behind;
        PickPixel a;
        PickPixel b;
    } const cases[] = {
        {0, false, {0, 0, 0}, {0, 0, 0}},
        {300, false, {0, 0, 1}, {44, 0, 0}},
        {0x01020304, false, {1, 2, 3}, {4, 0, 0}},
        {0x01020304, true, {1, 2, 3}, {4, 255, 0}},
        {0xFFFFFFFEu, true, {255, 255, 255}, {254, 255, 0}},
    };
    // Pass A holds the three high bytes of the facet index and pass B's red holds its lowest, so
    // 300 is (0, 0, 1) then 44. Pass B's green is 255 only for a back face.
    for (const Case& c : cases) {
        const PickPixel a = pick_facet_a_bytes(c.facet);
        const PickPixel b = pick_facet_b_bytes(c.facet, c.behind);
        EXPECT_TRUE(same(a, c.a)) << c.facet;
        EXPECT_TRUE(same(b, c.b)) << c.facet;
        // The round trip must give back the index, up to 0xFFFFFFFE, and the back-face flag.
        EXPECT_EQ(static_cast<uint32_t>(pick_facet_index(a, b)), c.facet);
        EXPECT_EQ(pick_seen_from_behind(b), c.behind);
    }
    // White in both passes: no facet.
    EXPECT_EQ(pick_facet_index(PickPixel{}, PickPixel{}), kNoFacet);
}

} // namespace
