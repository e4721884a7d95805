// The packed bitmap of a font.
//
// Format: a stream of 32-bit words, read from the first word on, each word from its least
// significant bit upwards. The first word is loaded before the first pixel. The pixels of rows 1
// to H - 2 and, within a row, columns 1 to W - 2 follow in order; the outermost rows and columns
// are 0 and have no bits. Each pixel starts with a one-bit flag, taken from the next word when
// the current one is used up:
//   0  the pixel is 0 (uncovered);
//   1  a 3-bit level L follows (least significant bit first) and the pixel is L * 32 + 31. When
//      fewer than 3 bits remain in the current word, they are skipped and the level is the first
//      3 bits of the next word.
// Flags never skip bits, so a flag may be the last bit of a word.
#include "render/fonts/packed_font.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

constexpr uint32_t kBitsPerWord = 32;
constexpr uint32_t kLevelBits = 3;
constexpr uint32_t kLevelMask = (1u << kLevelBits) - 1;

// Reads bits from a word stream; runs out instead of reading past its end.
struct BitReader {
    std::span<const uint32_t> words;
    size_t next_word = 0;
    uint32_t current = 0;
    uint32_t bits_left = 0;

    bool load_word()
    {
        if (next_word >= words.size())
            return false;
        current = words[next_word++];
        bits_left = kBitsPerWord;
        return true;
    }

    uint32_t take(uint32_t count)
    {
        const uint32_t value = current & ((1u << count) - 1);
        current >>= count;
        bits_left -= count;
        return value;
    }

    bool read_flag(uint32_t& flag)
    {
        if (bits_left == 0 && !load_word())
            return false;
        flag = take(1);
        return true;
    }

    bool read_level(uint32_t& level)
    {
        if (bits_left < kLevelBits && !load_word())
            return false;
        level = take(kLevelBits);
        return true;
    }
};

// Appends bits to a word stream in the order BitReader reads them.
struct BitWriter {
    std::vector<uint32_t> words;
    uint32_t bits_used = 0;

    BitWriter() : words(1, 0) {}

    void put(uint32_t count, uint32_t value)
    {
        words.back() |= value << bits_used;
        bits_used += count;
    }

    void write_flag(uint32_t flag)
    {
        if (bits_used == kBitsPerWord)
            start_word();
        put(1, flag);
    }

    void write_level(uint32_t level)
    {
        if (kBitsPerWord - bits_used < kLevelBits)
            start_word();
        put(kLevelBits, level & kLevelMask);
    }

    void start_word()
    {
        words.push_back(0);
        bits_used = 0;
    }
};

bool bitmap_holds(size_t bytes, int32_t width, int32_t height)
{
    return width >= 0 && height >= 0 && bytes >= static_cast<size_t>(width) * static_cast<size_t>(height);
}

} // namespace

bool unpack_font_bitmap(std::span<const uint32_t> words, int32_t width, int32_t height, std::span<uint8_t> bitmap)
{
    if (!bitmap_holds(bitmap.size(), width, height))
        return false;
    const size_t pixel_count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::fill(bitmap.begin(), bitmap.begin() + static_cast<ptrdiff_t>(pixel_count), uint8_t{0});

    BitReader reader{words};
    if (!reader.load_word())
        return width <= 2 || height <= 2;
    for (int32_t j = 1; j < height - 1; ++j) {
        for (int32_t i = 1; i < width - 1; ++i) {
            uint32_t flag = 0;
            if (!reader.read_flag(flag))
                return false;
            if (flag == 0)
                continue;
            uint32_t level = 0;
            if (!reader.read_level(level))
                return false;
            bitmap[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)] = level_pixel_value(level);
        }
    }
    return true;
}

std::vector<uint32_t> pack_font_bitmap(std::span<const uint8_t> bitmap, int32_t width, int32_t height)
{
    if (!bitmap_holds(bitmap.size(), width, height))
        return {};
    BitWriter writer;
    for (int32_t j = 1; j < height - 1; ++j) {
        for (int32_t i = 1; i < width - 1; ++i) {
            const uint8_t value = bitmap[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)];
            if (value == 0) {
                writer.write_flag(0);
                continue;
            }
            writer.write_flag(1);
            writer.write_level(static_cast<uint32_t>(value >> 5));
        }
    }
    return std::move(writer.words);
}
