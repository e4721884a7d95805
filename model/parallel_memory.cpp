#include "model/parallel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif

namespace {

// Below this a range is done on the calling thread; above, each thread gets at least this much.
constexpr size_t kPiece = size_t{4} << 20;
// Pieces start on huge-page boundaries of the destination, so no two threads fault the same page.
constexpr size_t kHugePage = size_t{2} << 20;
constexpr unsigned kMostThreads = 8;

unsigned threads_for(size_t byte_count)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t by_size = byte_count / kPiece;
    return static_cast<unsigned>(std::min<size_t>({by_size, cores, kMostThreads}));
}

// Runs work(offset, length) over [0, byte_count) in one piece per thread, the calling thread
// taking the last piece; piece boundaries are multiples of kHugePage measured from base.
template <typename Work>
void split(uintptr_t base, size_t byte_count, Work work)
{
    const unsigned threads = threads_for(byte_count);
    if (threads <= 1) {
        work(0, byte_count);
        return;
    }
    const size_t lead = (kHugePage - base % kHugePage) % kHugePage;
    size_t piece = (byte_count / threads + kHugePage - 1) / kHugePage * kHugePage;
    std::vector<std::thread> helpers;
    size_t offset = 0;
    size_t end = std::min(byte_count, lead + piece);
    for (unsigned t = 1; t < threads && end < byte_count; ++t) {
        helpers.emplace_back(work, offset, end - offset);
        offset = end;
        end = std::min(byte_count, end + piece);
    }
    work(offset, byte_count - offset);
    for (std::thread& helper : helpers)
        helper.join();
}

// The whole pages inside [begin, begin + byte_count), as a first address and a length.
struct PageRange {
    uintptr_t first;
    size_t length;
};

PageRange whole_pages(void* begin, size_t byte_count)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const auto last = (reinterpret_cast<uintptr_t>(begin) + byte_count) & ~(page - 1);
    return {first, last > first ? last - first : 0};
}

} // namespace

void advise_huge_pages(void* begin, size_t byte_count)
{
    const PageRange range = whole_pages(begin, byte_count);
    if (range.length > 0)
        madvise(reinterpret_cast<void*>(range.first), range.length, MADV_HUGEPAGE);
}

void copy_in_parallel(void* destination, const void* source, size_t byte_count)
{
    // An empty vector's data() may be null, and memcpy must not be given a null pointer.
    if (byte_count == 0)
        return;
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    split(reinterpret_cast<uintptr_t>(to), byte_count,
          [to, from](size_t offset, size_t length) { std::memcpy(to + offset, from + offset, length); });
}

void prepare_pages_in_parallel(void* begin, size_t byte_count)
{
    const PageRange range = whole_pages(begin, byte_count);
    if (range.length == 0)
        return;
    madvise(reinterpret_cast<void*>(range.first), range.length, MADV_HUGEPAGE);
    split(range.first, range.length, [first = range.first](size_t offset, size_t length) {
        madvise(reinterpret_cast<void*>(first + offset), length, MADV_POPULATE_WRITE);
    });
}
