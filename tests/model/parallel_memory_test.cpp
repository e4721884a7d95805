// Large first writes spread over threads: the bytes are those of one memcpy, whatever the size and
// the alignment, and making pages ready keeps what they hold.
#include "model/parallel_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + i / 4099);
    return bytes;
}

TEST(ParallelMemory, CopyWritesExactlyTheSourceBytesAtEverySizeAndOffset)
{
    // Sizes below, at and well above the point where threads take part, and destinations that do
    // not start on a page or huge-page boundary.
    const size_t sizes[] = {0, 1, 4095, size_t{4} << 20, (size_t{4} << 20) + 7, (size_t{37} << 20) + 12345};
    for (const size_t size : sizes) {
        for (const size_t offset : {size_t{0}, size_t{3}, size_t{4096 + 5}}) {
            const std::vector<uint8_t> source = pattern(size);
            std::vector<uint8_t> destination(size + offset + 16, 0xAB);
            copy_in_parallel(destination.data() + offset, source.data(), size);
            if (size > 0) {
                EXPECT_EQ(std::memcmp(destination.data() + offset, source.data(), size), 0) << size << " at " << offset;
            }
            for (size_t i = 0; i < offset; ++i)
                ASSERT_EQ(destination[i], 0xAB) << "before the copy, " << size << " at " << offset;
            for (size_t i = offset + size; i < destination.size(); ++i)
                ASSERT_EQ(destination[i], 0xAB) << "after the copy, " << size << " at " << offset;
        }
    }
}

TEST(ParallelMemory, PreparingPagesKeepsTheirContents)
{
    for (const size_t size : {size_t{100}, size_t{3} << 20, (size_t{41} << 20) + 333}) {
        const std::vector<uint8_t> expected = pattern(size);
        std::vector<uint8_t> bytes = expected;
        prepare_pages_in_parallel(bytes.data() + 1, size - 1);
        advise_huge_pages(bytes.data(), size);
        EXPECT_EQ(bytes, expected) << size;
    }
    prepare_pages_in_parallel(nullptr, 0);
}

} // namespace
