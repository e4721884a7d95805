// Binary STL writer: the selected model as binary STL.
//
// File layout (little-endian), 84 + 50n bytes:
//   offset 0        80 bytes   header, all zero
//   offset 80        4 bytes   n, the facet count, unsigned
//   offset 84 + 50j 50 bytes   facet j: normal x, y, z, then the three vertices' x, y, z, each
//                              an IEEE single-precision float, then a 16-bit attribute of 0
// The normal is the one stored with the facet, the positions as stored, in stored order.
#include "model/stl_binary_layout.h"
#include "model/stl_write_common.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the record is assembled by copying native floats");

namespace {

// The 50-byte record of one facet (18 floats in the store's layout).
char* put_record(char* out, const float* facet)
{
    std::memcpy(out, facet + 3, 12);      // normal
    std::memcpy(out + 12, facet, 12);     // first vertex
    std::memcpy(out + 24, facet + 6, 12); // second vertex
    std::memcpy(out + 36, facet + 12, 12); // third vertex
    out[48] = 0;
    out[49] = 0;
    return out + kBinaryStlRecordSize;
}

} // namespace

bool ModelSet::write_stl_binary(std::u16string path)
{
    return write_selected_model(
        *this, path,
        [](FileOutput& output, int32_t n) {
            const char header[kBinaryStlHeaderSize] = {};
            output.append(header, sizeof header);
            const uint32_t count = static_cast<uint32_t>(n);
            output.append(&count, sizeof count);
        },
        [](FileOutput& output, const float* facet) {
            output.commit(put_record(output.reserve(kBinaryStlRecordSize), facet));
        },
        [](FileOutput&) {});
}
