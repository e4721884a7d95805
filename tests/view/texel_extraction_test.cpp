/*
 * Tests reading pick data from a region of a read-back image. clipped_window picks the square
 * around the cursor that lies inside the image. colour_at and depth_at read one texel of a
 * RegionBytes whose rows are `pitch` bytes apart, and colour_window fills an 11 × 11 PickWindow
 * around the cursor. Reads outside the region, or past the bytes supplied, give the background:
 * colour (0, 0, 0) or depth 1. select_bytes makes colour data whose texels hold their own
 * coordinates, so a wrong offset shows up as a wrong PickPixel.
 */
#include "view/texel_extraction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Colour bytes (blue, green, red, alpha) of a region of a made-up select image, rows `pitch`
// bytes apart, whose texel (u, v) has red u, green v and blue 7; the padding after each row is 0xEE.
std::vector<uint8_t> select_bytes(const PixelRegion& region, size_t pitch)
{
    // Filled with 0xEE first so the padding past width × 4 keeps it; a reader that strays into the
    // padding gets 0xEE and fails the comparison.
    std::vector<uint8_t> bytes(pitch * static_cast<size_t>(region.height), 0xEE);
    for (int32_t v = 0; v < region.height; ++v) {
        for (int32_t u = 0; u < region.width; ++u) {
            uint8_t* p = bytes.data() + static_cast<size_t>(v) * pitch + static_cast<size_t>(u) * 4;
            p[0] = 7;
            // The uint8_t cast keeps coordinates modulo 256; the 64 × 48 image stays below that.
            p[1] = static_cast<uint8_t>(region.y + v);
            p[2] = static_cast<uint8_t>(region.x + u);
            p[3] = 255;
        }
    }
    return bytes;
}

TEST(ClippedWindow, IsTheWindowAroundTheCursorInsideTheImage)
{
    struct Case {
        int32_t x, y, half;
        PixelRegion expected;
    } cases[] = {
        {30, 20, 5, {25, 15, 11, 11}}, {0, 0, 5, {0, 0, 6, 6}},     {kWidth - 1, kHeight - 1, 5, {58, 42, 6, 6}},
        {3, 40, 5, {0, 35, 9, 11}},    {30, 20, 0, {30, 20, 1, 1}}, {-1, 20, 0, {0, 0, 0, 0}},
        {kWidth, 5, 0, {0, 0, 0, 0}},  {-6, -6, 5, {0, 0, 0, 0}},   {-5, -5, 5, {0, 0, 1, 1}},
    };
    // A window spans x - half to x + half, clipped to the image. So (0, 0, 5) keeps 0 to 5, giving
    // 6 × 6, (-5, -5, 5) keeps only texel (0, 0), and (-6, -6, 5) keeps nothing. Empty results are
    // compared only by emptiness.
    for (const Case& c : cases) {
        const PixelRegion r = clipped_window(c.x, c.y, c.half, kWidth, kHeight);
        EXPECT_EQ(r.empty(), c.expected.empty()) << c.x << ", " << c.y;
        if (!c.expected.empty()) {
            EXPECT_EQ(r.x, c.expected.x) << c.x << ", " << c.y;
            EXPECT_EQ(r.y, c.expected.y) << c.x << ", " << c.y;
            EXPECT_EQ(r.width, c.expected.width) << c.x << ", " << c.y;
            EXPECT_EQ(r.height, c.expected.height) << c.x << ", " << c.y;
        }
    }
}

TEST(ColourAt, ReadsRedGreenBlueAcrossRowsWiderThanTheirTexels)
{
    const PixelRegion region{20, 10, 5, 3};
    // Pitch 20 is exactly 5 texels × 4 bytes; 32 and 256 add padding that colour_at must step
    // over.
    for (const size_t pitch : {size_t{20}, size_t{32}, size_t{256}}) {
        const std::vector<uint8_t> bytes = select_bytes(region, pitch);
        const RegionBytes texels{region, bytes, pitch};
        EXPECT_EQ(colour_at(texels, 20, 10), (PickPixel{20, 10, 7})) << pitch;
        EXPECT_EQ(colour_at(texels, 24, 12), (PickPixel{24, 12, 7})) << pitch;
        EXPECT_EQ(colour_at(texels, 25, 12), (PickPixel{0, 0, 0})) << "right of the region";
        EXPECT_EQ(colour_at(texels, 22, 13), (PickPixel{0, 0, 0})) << "below the region";
    }
}

TEST(ColourAt, NeverReadsBeyondTheBytesItWasGiven)
{
    const PixelRegion region{0, 0, 4, 4};
    const std::vector<uint8_t> bytes = select_bytes(region, 16);
    // Only three rows arrived: the fourth reads as background.
    const RegionBytes texels{region, std::span<const uint8_t>(bytes.data(), 48), 16};
    EXPECT_EQ(colour_at(texels, 3, 2), (PickPixel{3, 2, 7}));
    EXPECT_EQ(colour_at(texels, 0, 3), (PickPixel{0, 0, 0}));
}

class WindowAtCorner : public testing::TestWithParam<std::pair<int32_t, int32_t>> {};

TEST_P(WindowAtCorner, FillsTheEntriesInsideTheImageAndZerosTheRest)
{
    const auto [x, y] = GetParam();
    const PixelRegion region = clipped_window(x, y, kPickWindowHalf, kWidth, kHeight);
    // Each row is padded by 12 bytes past width × 4.
    const size_t pitch = static_cast<size_t>(region.width) * 4 + 12;
    const std::vector<uint8_t> bytes = select_bytes(region, pitch);
    const PickWindow window = colour_window(RegionBytes{region, bytes, pitch}, x, y);
    int inside = 0;
    for (int32_t j = 0; j < kPickWindowSide; ++j) {
        for (int32_t i = 0; i < kPickWindowSide; ++i) {
            // Entry (i, j) stands for image texel (x - 5 + i, y - 5 + j) and sits at index 11 × j
            // + i.
            const int32_t u = x - 5 + i;
            const int32_t v = y - 5 + j;
            const PickPixel entry = window[static_cast<size_t>(11 * j + i)];
            if (u >= 0 && u < kWidth && v >= 0 && v < kHeight) {
                ++inside;
                EXPECT_EQ(entry, (PickPixel{u, v, 7})) << i << ", " << j;
            } else {
                EXPECT_EQ(entry, (PickPixel{0, 0, 0})) << i << ", " << j;
            }
        }
    }
    // The count of entries inside the image must equal the clipped region's area, tying
    // colour_window to clipped_window.
    EXPECT_EQ(inside, region.width * region.height);
    // 60 = 11 × 5 + 5, the middle of the window.
    EXPECT_EQ(window[60], (PickPixel{x, y, 7})) << "entry 60 is the cursor's";
}

INSTANTIATE_TEST_SUITE_P(Corners, WindowAtCorner,
                         testing::Values(std::pair{0, 0}, std::pair{kWidth - 1, 0}, std::pair{0, kHeight - 1},
                                         std::pair{kWidth - 1, kHeight - 1}, std::pair{31, 17}));

TEST(WindowAtCorner, TopLeftHasThirtySixTexelsOfTheImage)
{
    const PixelRegion region = clipped_window(0, 0, kPickWindowHalf, kWidth, kHeight);
    // At the corner only x and y from 0 to 5 survive: 6 × 6 = 36.
    EXPECT_EQ(region.width * region.height, 36);
}

TEST(DepthAt, ConvertsSixteenBitsToZeroToOneAndReadsBackgroundOutside)
{
    const PixelRegion region{5, 5, 3, 1};
    const size_t pitch = 8; // wider than the 6 bytes of the row
    std::vector<uint8_t> bytes(pitch, 0);
    const uint16_t values[3] = {65535, 0, 32768};
    // Depth is read as native-order 16-bit values: 65535 gives 1, 0 gives 0, and 32768 gives 32768
    // / 65535.
    std::memcpy(bytes.data(), values, sizeof values);
    const RegionBytes texels{region, bytes, pitch};
    EXPECT_EQ(depth_at(texels, 5, 5), 1.0f);
    EXPECT_EQ(depth_at(texels, 6, 5), 0.0f);
    EXPECT_FLOAT_EQ(depth_at(texels, 7, 5), 32768.0f / 65535.0f);
    EXPECT_EQ(depth_at(texels, 4, 5), 1.0f) << "outside: no surface";
    EXPECT_EQ(depth_at(texels, 5, 6), 1.0f);
}

} // namespace
