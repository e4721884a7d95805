// Binary STL reader. Layout, all numbers little-endian, floats IEEE single precision:
//   offset 0        80 bytes  header, ignored
//   offset 80        4 bytes  uint32 facet count n (at most 150,000,000)
//   offset 84 + 50k 12 bytes  facet k normal x, y, z
//                   36 bytes  vertices 1, 2, 3, each x, y, z
//                    2 bytes  attribute, ignored
// Bytes after the n-th record are never read. The facets are read 1,000 records at a time with
// one read each; a file shorter than its count promises fails the read.
#include "model/pick_colour_fill.h"
#include "model/stl_binary_layout.h"
#include "model/stl_read_common.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little, "binary STL is decoded by copying little-endian bytes");

namespace {

constexpr size_t kNormalOffset = 0;
constexpr size_t kVertexOffset = 12;

// Copies one 50-byte record into the store's 18 floats: each vertex followed by the normal.
void store_facet(const uint8_t* record, float* facet)
{
    float normal[3];
    std::memcpy(normal, record + kNormalOffset, sizeof normal);
    for (int vertex = 0; vertex < 3; ++vertex) {
        std::memcpy(facet + 6 * vertex, record + kVertexOffset + 12 * vertex, 12);
        std::memcpy(facet + 6 * vertex + 3, normal, sizeof normal);
    }
}

// Whole records between the stream's position and the end of its file; 0 when unknown.
int64_t records_left(FILE* stream)
{
    struct stat status {};
    const long position = std::ftell(stream);
    if (position < 0 || fstat(fileno(stream), &status) != 0 || status.st_size < position)
        return 0;
    return (static_cast<int64_t>(status.st_size) - position) / static_cast<int64_t>(kBinaryStlRecordSize);
}

} // namespace

bool ModelSet::read_stl_binary(int32_t index, FILE* stream)
{
    uint8_t head[kBinaryStlFirstRecord];
    if (std::fread(head, 1, sizeof head, stream) != sizeof head)
        return false;
    uint32_t count;
    std::memcpy(&count, head + kBinaryStlCountOffset, sizeof count);
    model_facet_count[index] = static_cast<int32_t>(count);
    const int64_t n = count;
    if (!facet_count_fits(total_facet_count, n))
        return false;

    LoadProgress progress(*ui, n);
    FacetRoom room(*this);
    if (!room.reserve(n))
        return false;
    prepare_vertex_pages(*this, std::min(n, records_left(stream)));

    PickColourFill colours(*this, n);
    FacetAppender appender(*this);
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
