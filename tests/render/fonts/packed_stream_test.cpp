// Unpacking of packed font bitmaps: flags, levels, skipped bits at word ends, bounds.
#include "render/fonts/packed_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A 35 × 3 bitmap has one interior row of 33 pixels: enough to put a flag on every bit of a word.
constexpr int32_t kWidth = 35;
constexpr int32_t kHeight = 3;
constexpr int32_t kInterior = kWidth - 2;

struct StreamCase {
    std::string name;
    std::vector<uint32_t> words;
    std::vector<std::pair<int32_t, uint8_t>> covered; // interior pixel index -> value; the rest 0
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

// The interior row of the unpacked bitmap.
std::vector<uint8_t> interior_row(const std::vector<uint8_t>& bitmap)
{
    return std::vector<uint8_t>(bitmap.begin() + kWidth + 1, bitmap.begin() + kWidth + 1 + kInterior);
}

class PackedStream : public testing::TestWithParam<StreamCase> {};

TEST_P(PackedStream, UnpacksToTheExpectedPixels)
{
    const StreamCase& c = GetParam();
    std::vector<uint8_t> bitmap(kWidth * kHeight, 0xAA); // stale contents must be cleared
    ASSERT_TRUE(unpack_font_bitmap(c.words, kWidth, kHeight, bitmap));

    std::vector<uint8_t> expected(kInterior, 0);
    for (auto [index, value] : c.covered)
        expected[static_cast<size_t>(index)] = value;
    EXPECT_EQ(interior_row(bitmap), expected);
    for (int32_t i = 0; i < kWidth; ++i) {
        EXPECT_EQ(bitmap[static_cast<size_t>(i)], 0) << "row 0, column " << i;
        EXPECT_EQ(bitmap[static_cast<size_t>(2 * kWidth + i)], 0) << "last row, column " << i;
    }
    EXPECT_EQ(bitmap[kWidth], 0);
    EXPECT_EQ(bitmap[2 * kWidth - 1], 0);
}

// Bits set above the used ones prove that skipped bits are really skipped.
constexpr uint32_t kJunkBit30And31 = 0xC0000000u;
constexpr uint32_t kJunkBit31 = 0x80000000u;

INSTANTIATE_TEST_SUITE_P(
    Streams, PackedStream,
    testing::Values(
        StreamCase{"all_flags_zero", {0u, 0u}, {}},
        StreamCase{"level_0_is_31", {0b0001u, 0u}, {{0, 31}}},
        StreamCase{"level_7_is_255", {0b1111u, 0u}, {{0, 255}}},
        StreamCase{"level_read_low_bit_first", {0b0011u, 0u}, {{0, 63}}},
        StreamCase{"two_covered_then_blank", {1u | 5u << 1 | 1u << 4 | 4u << 5, 0u}, {{0, 191}, {1, 159}}},
        // flag at bit 28: bits 29..31 hold the level, nothing skipped
        StreamCase{"level_fits_the_word_end", {(1u << 28) | (5u << 29), 0u}, {{28, 191}}},
        // flag at bit 29: two bits remain, skipped; level from the next word
        StreamCase{"two_bits_skipped", {(1u << 29) | kJunkBit30And31, 0b110u}, {{29, 223}}},
        // flag at bit 30: one bit remains, skipped
        StreamCase{"one_bit_skipped", {(1u << 30) | kJunkBit31, 0b010u}, {{30, 95}}},
        // flag is the word's last bit: the level is the next word's first three bits
        StreamCase{"flag_on_the_last_bit", {1u << 31, 0b111u}, {{31, 255}}},
        // 32 blank flags fill a word; the 33rd flag is the next word's first bit
        StreamCase{"flag_on_the_next_word_first_bit", {0u, 0b1001u}, {{32, 159}}}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST(PackedStreamBounds, AStreamThatEndsEarlyFails)
{
    std::vector<uint8_t> bitmap(kWidth * kHeight);
    const std::vector<uint32_t> one_word{0u}; // 32 flags, one short of the 33 pixels
    EXPECT_FALSE(unpack_font_bitmap(one_word, kWidth, kHeight, bitmap));
    const std::vector<uint32_t> level_missing{1u << 31}; // the level would come from a second word
    EXPECT_FALSE(unpack_font_bitmap(level_missing, kWidth, kHeight, bitmap));
    EXPECT_FALSE(unpack_font_bitmap({}, kWidth, kHeight, bitmap));
}

TEST(PackedStreamBounds, ABitmapTooSmallFailsWithoutWriting)
{
    std::vector<uint8_t> bitmap(kWidth * kHeight - 1, 7);
    EXPECT_FALSE(unpack_font_bitmap(std::vector<uint32_t>{0u, 0u}, kWidth, kHeight, bitmap));
    EXPECT_EQ(bitmap, std::vector<uint8_t>(kWidth * kHeight - 1, 7));
}

TEST(PackedStreamRoundTrip, PackThenUnpackGivesTheQuantisedBitmap)
{
    // every coverage value, in a bitmap wide enough to put levels at every bit position of a word
    constexpr int32_t width = 19, height = 19;
    std::vector<uint8_t> source(width * height, 0), expected(width * height, 0);
    for (int32_t j = 1; j < height - 1; ++j) {
        for (int32_t i = 1; i < width - 1; ++i) {
            const uint8_t coverage = static_cast<uint8_t>((j * 37 + i * 11) % 256);
            source[static_cast<size_t>(j * width + i)] = coverage;
            expected[static_cast<size_t>(j * width + i)] = quantise_coverage(coverage);
        }
    }
    const std::vector<uint32_t> words = pack_font_bitmap(source, width, height);
    std::vector<uint8_t> unpacked(width * height);
    ASSERT_TRUE(unpack_font_bitmap(words, width, height, unpacked));
    EXPECT_EQ(unpacked, expected);
    EXPECT_EQ(pack_font_bitmap(unpacked, width, height), words);
}

TEST(PackedStreamRoundTrip, CoverageQuantisesToLevelValues)
{
    EXPECT_EQ(quantise_coverage(0), 0);
    EXPECT_EQ(quantise_coverage(1), 31);
    EXPECT_EQ(quantise_coverage(31), 31);
    EXPECT_EQ(quantise_coverage(32), 63);
    EXPECT_EQ(quantise_coverage(255), 255);
}

} // namespace
