// Binary STL.
//
// Format, little-endian:
//   80 bytes   header text, padded with spaces; it must not begin with "solid", which marks a
//              text STL file
//   uint32     facet count
//   per facet, 50 bytes: normal (3 float32), three vertices (3 float32 each), uint16 attribute 0
#include "tools/sample_models/stl_binary_writer.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Floats and the facet count are copied byte for byte from memory, which matches the format's
// little-endian layout only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the file is written in the machine's byte order");

constexpr size_t kHeaderBytes = 80;
constexpr size_t kFacetBytes = 50;

void put_float(std::vector<unsigned char>& out, float value)
{
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

void put_vec3(std::vector<unsigned char>& out, glm::vec3 v)
{
    put_float(out, v.x);
    put_float(out, v.y);
    put_float(out, v.z);
}

} // namespace

bool write_binary_stl(const std::string& path, const std::string& description, std::span<const Facet> facets)
{
    // The count field holds only 32 bits.
    if (facets.size() > UINT32_MAX)
        return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(kHeaderBytes + 4 + kFacetBytes * facets.size());

    std::string header = "Zemri V2 sample model: " + description;
    // Resizing truncates a long header to 80 bytes and pads a short one with spaces; the fixed
    // prefix keeps it from starting with "solid".
    header.resize(kHeaderBytes, ' ');
    bytes.insert(bytes.end(), header.begin(), header.end());

    const uint32_t count = static_cast<uint32_t>(facets.size());
    unsigned char count_bytes[sizeof count];
    std::memcpy(count_bytes, &count, sizeof count);
    bytes.insert(bytes.end(), count_bytes, count_bytes + sizeof count);

    for (const Facet& f : facets) {
        put_vec3(bytes, f.normal);
        for (const glm::vec3& v : f.vertex)
            put_vec3(bytes, v);
        // The 16-bit attribute word, always 0 here.
        bytes.push_back(0);
        bytes.push_back(0);
    }

    // The whole file is built in memory first and written with a single call.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    // A partly written or unflushed file is removed, so no truncated STL is left at path.
    if (!written || !closed) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}
