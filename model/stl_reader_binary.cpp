// Binary STL reader. Layout, all numbers little-endian, floats IEEE single precision:
//   offset 0        80 bytes  header, ignored
//   offset 80        4 bytes  uint32 facet count n (at most 150,000,000)
//   offset 84 + 50k 12 bytes  facet k normal x, y, z
//                   36 bytes  vertices 1, 2, 3, each x, y, z
//                    2 bytes  attribute, ignored
// Bytes after the n-th record are never read. The facets are read 1,000 records at a time with
// one read each; a file shorter than its count promises fails the read. A normal that cannot be
// used (zero, not finite) gives way to the facet's winding normal (facet_normal.h).
#include "model/facet_normal.h"
#include "model/facet_stats.h"
#include "model/pick_colour_fill.h"
#include "model/stl_binary_layout.h"
#include "model/stl_read_common.h"
#include "model/stl_reader_binary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <thread>
#include <vector>

static_assert(std::endian::native == std::endian::little, "binary STL is decoded by copying little-endian bytes");

namespace {

constexpr size_t kNormalOffset = 0;
constexpr size_t kVertexOffset = 12;

// Copies one 50-byte record into the store's 18 floats: each vertex followed by the normal, or
// by the winding normal where the record's normal cannot be used.
void store_facet(const uint8_t* record, float* facet)
{
    float normal[3];
    std::memcpy(normal, record + kNormalOffset, sizeof normal);
    for (int vertex = 0; vertex < 3; ++vertex) {
        std::memcpy(facet + 6 * vertex, record + kVertexOffset + 12 * vertex, 12);
        std::memcpy(facet + 6 * vertex + 3, normal, sizeof normal);
    }
    keep_or_give_winding_normal(facet);
}

constexpr unsigned kMostThreads = 8;

// Whole records between the stream's position and the end of its file; 0 when unknown.
int64_t records_left(FILE* stream)
{
    struct stat status {};
    const long position = std::ftell(stream);
    if (position < 0 || fstat(fileno(stream), &status) != 0 || status.st_size < position)
        return 0;
    return (static_cast<int64_t>(status.st_size) - position) / static_cast<int64_t>(kBinaryStlRecordSize);
}

// Whether the stream reads a regular file, which can be read at any offset.
bool is_regular_file(FILE* stream)
{
    struct stat status {};
    return fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
}

// Reads `count` bytes at `offset` whole; false on an error or an early end of the file.
bool read_at(int fd, uint8_t* into, size_t count, off_t offset)
{
    while (count > 0) {
        const ssize_t got = ::pread(fd, into, count, offset);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            return false;
        }
        into += got;
        count -= static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

// The records of one block of the model, read from the file and written in place with their pick
// colours; the arrays hold their places already. `loaded` facets of other models come first. The
// block's statistics are taken while its facets are still in the caches.
bool read_block(ModelSet& store, int fd, int64_t loaded, int64_t n, int64_t block, uint8_t* buffer,
                FacetStatsInBlocks& stats)
{
    const int64_t start = block * kFacetsPerBlock;
    const int64_t records = std::min(kFacetsPerBlock, n - start);
    const auto offset = static_cast<off_t>(kBinaryStlFirstRecord + kBinaryStlRecordSize * static_cast<size_t>(start));
    if (!read_at(fd, buffer, kBinaryStlRecordSize * static_cast<size_t>(records), offset))
        return false;
    float* facet = store.vertices.data() + kFloatsPerFacet * static_cast<size_t>(loaded + start);
    for (int64_t r = 0; r < records; ++r, facet += kFloatsPerFacet)
        store_facet(buffer + kBinaryStlRecordSize * static_cast<size_t>(r), facet);
    write_pick_colours(store, loaded + start, start, records);
    stats.take(block);
    return true;
}

// Blocks whose statistics may wait to be added: 1 MiB of terms.
constexpr int64_t kStatsSlots = 64;

// A large model of a regular file that holds all its records: the arrays are lengthened at once
// and several threads read one block after another, straight into the facets' places, taking
// each block's statistics beside it. This thread adds the statistics in facet order and moves the
// progress window through the same positions as block by block, each once every block before it
// is read.
bool read_in_parallel(ModelSet& store, FILE* stream, int64_t n, LoadProgress& progress, FacetRoom& room)
{
    const int64_t loaded = store.total_facet_count;
    room.make_pages_present(n);
    room.lengthen(n);
    std::optional<FacetStatsInBlocks> stats;
    try {
        stats.emplace(store.vertices.data() + kFloatsPerFacet * static_cast<size_t>(loaded), n, kFacetsPerBlock,
                      kStatsSlots);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int64_t data_blocks = stats->block_count();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<int64_t>(std::min({cores, kMostThreads, static_cast<unsigned>(data_blocks)}));
    std::atomic<int64_t> next_block{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    const int fd = fileno(stream);
    for (int64_t t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            std::vector<uint8_t> buffer(kBinaryStlRecordSize * kFacetsPerBlock);
            for (int64_t block = next_block++; block < data_blocks && !failed; block = next_block++) {
                if (!read_block(store, fd, loaded, n, block, buffer.data(), *stats)) {
                    failed = true;
                    stats->stop();
                }
            }
        });
    }
    bool reading = true;
    for (int64_t b = 0; b < progress.block_count(); ++b) {
        if (b > 0 && reading)
            reading = stats->add(b - 1);
        progress.begin_block(b);
    }
    // The last block, when its position was shown before it (a count that is not a whole number of blocks).
    for (int64_t b = progress.block_count() - 1; b < data_blocks && reading; ++b)
        reading = stats->add(b);
    for (std::thread& worker : workers)
        worker.join();
    if (failed)
        return false;
    store.stats_from_read = stats->result();
    return true;
}

} // namespace

bool ModelSet::read_stl_binary(int32_t index, FILE* stream)
{
    return read_binary_stl(*this, index, stream, kParallelBinaryFacets);
}

bool read_binary_stl(ModelSet& store, int32_t index, FILE* stream, int64_t parallel_from)
{
    uint8_t head[kBinaryStlFirstRecord];
    if (std::fread(head, 1, sizeof head, stream) != sizeof head)
        return false;
    uint32_t count;
    std::memcpy(&count, head + kBinaryStlCountOffset, sizeof count);
    store.model_facet_count[index] = static_cast<int32_t>(count);
    const int64_t n = count;
    if (!facet_count_fits(store.total_facet_count, n))
        return false;

    LoadProgress progress(*store.ui, n);
    FacetRoom room(store);
    if (!room.reserve(n))
        return false;
    const int64_t available = records_left(stream);
    if (n >= parallel_from && available >= n && is_regular_file(stream)) {
        if (read_in_parallel(store, stream, n, progress, room))
            return true;
        room.give_back();
        return false;
    }
    prepare_vertex_pages(store, std::min(n, available));

    PickColourFill colours(store, n);
    FacetAppender appender(store);
    std::vector<uint8_t> block(kBinaryStlRecordSize * kFacetsPerBlock);
    int64_t facet = 0;
    for (int64_t b = 0; b < progress.block_count(); ++b) {
        progress.begin_block(b);
        const size_t records = static_cast<size_t>(progress.facets_in_block(b));
        colours.reach(facet + static_cast<int64_t>(records));
        if (std::fread(block.data(), kBinaryStlRecordSize, records, stream) != records) {
            colours.stop();
            room.give_back();
            return false;
        }
        for (size_t r = 0; r < records; ++r)
            store_facet(block.data() + kBinaryStlRecordSize * r, appender.add());
        facet += static_cast<int64_t>(records);
        appender.flush();
    }
    colours.finish();
    return true;
}
