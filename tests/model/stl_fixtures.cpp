/*
 * Builds STL test data: facet lists of 18 floats per facet (each vertex position followed by the
 * facet normal), closed meshes built from them, the bytes of binary and text STL files written
 * from such lists, and a temporary folder to hold those bytes. The mesh builders append through
 * add_facet, either directly for the cube or through add_outward_facet, which orients each
 * triangle away from the origin; box_facets reuses the cube. binary_stl_bytes starts from
 * binary_stl_head and appends 50-byte records, text_stl_bytes runs text_stl through encode_text,
 * and sparse_binary_stl extends a written head to its declared size. Conversion, folder and write
 * failures abort the process.
 */
#include "tests/model/stl_fixtures.h"

#include "platform/text_codec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace stl_fixtures {

namespace {

// One facet is three vertices of six floats each, position then normal; facet_count and the binary
// writer step by this.
constexpr size_t kFloatsPerFacet = 18;
// Length of the binary STL header; the facet count follows at bytes 80 to 83, so records start at
// byte 84.
constexpr size_t kBinaryHeaderSize = 80;

glm::dvec3 to_double(glm::vec3 v) { return {v.x, v.y, v.z}; }

// Appends the facet with its unit normal, oriented away from the origin.
void add_outward_facet(std::vector<float>& facets, glm::vec3 v0, glm::vec3 v1, glm::vec3 v2)
{
    // Edges, cross product and its length are computed in double, and the result is narrowed to
    // float only when the facet is added.
    const glm::dvec3 a = to_double(v1) - to_double(v0);
    const glm::dvec3 b = to_double(v2) - to_double(v0);
    glm::dvec3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    n /= std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const glm::dvec3 centre = (to_double(v0) + to_double(v1) + to_double(v2)) / 3.0;
    // If the normal points toward the origin as seen from the facet's centroid, it is negated and
    // v1 and v2 are swapped so the winding matches the new normal. Example: v0 (0,0,1), v1
    // (1,0,1), v2 (0,1,1) give n (0,0,1) and centroid z 1, so the facet is kept as given; with v1
    // and v2 listed the other way round, n is (0,0,-1) and the facet is flipped.
    if (n.x * centre.x + n.y * centre.y + n.z * centre.z < 0.0) {
        add_facet(facets, glm::vec3(-n), v0, v2, v1);
    } else {
        add_facet(facets, glm::vec3(n), v0, v1, v2);
    }
}

// Little-endian, low byte first: 0x01020304 becomes the bytes 04 03 02 01.
void put_u32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void put_f32(std::string& out, float value)
{
    // The float's bit pattern is copied, not converted, so NaN, infinities and -0 keep their exact
    // bits in the file.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put_u32(out, bits);
}

// Three consecutive floats starting at v, as a normal or a vertex occupies them in a binary
// record.
void put_vec(std::string& out, const float* v)
{
    put_f32(out, v[0]);
    put_f32(out, v[1]);
    put_f32(out, v[2]);
}

// " %e %e %e" of three floats, in the C locale.
void put_numbers(std::string& out, const float* v)
{
    // to_chars ignores the locale; scientific format with precision 6 gives the %e form, writing
    // 1.0f as 1.000000e+00, and 64 chars hold any double in that form.
    for (int i = 0; i < 3; ++i) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(v[i]),
                                       std::chars_format::scientific, 6).ptr;
        out.push_back(' ');
        out.append(text, end);
    }
}

} // namespace

// The normal is repeated after each vertex, so one call appends 18 floats.
void add_facet(std::vector<float>& facets, glm::vec3 normal, glm::vec3 v0, glm::vec3 v1, glm::vec3 v2)
{
    for (const glm::vec3& v : {v0, v1, v2}) {
        facets.insert(facets.end(), {v.x, v.y, v.z, normal.x, normal.y, normal.z});
    }
}

// A trailing partial facet is dropped by the integer division: 40 floats count as 2 facets.
size_t facet_count(std::span<const float> facets) { return facets.size() / kFloatsPerFacet; }

std::vector<float> with_normal(std::span<const float> facets, glm::vec3 normal)
{
    std::vector<float> out(facets.begin(), facets.end());
    // Normal slots sit at float 3 of every six-float vertex, that is at 3, 9 and 15 in each facet;
    // memcpy writes the three floats of normal at once.
    for (size_t slot = 3; slot < out.size(); slot += 6)
        std::memcpy(out.data() + slot, &normal, sizeof normal);
    return out;
}

std::vector<float> unit_cube_facets()
{
    // Each face as two triangles, counter-clockwise seen from outside.
    struct Face {
        glm::vec3 normal, a, b, c, d;
    };
    // Each row holds a face's outward normal and its corners a, b, c, d in order around the face;
    // the loop below splits each face along the diagonal a-c.
    const Face faces[] = {
        {{0, 0, -1}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
        {{0, 0, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
        {{0, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{-1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},
        {{1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
    };
    std::vector<float> facets;
    // Two facets per face, 12 in all, sharing corners a and c.
    for (const Face& f : faces) {
        add_facet(facets, f.normal, f.a, f.b, f.c);
        add_facet(facets, f.normal, f.a, f.c, f.d);
    }
    return facets;
}

std::vector<float> box_facets(glm::vec3 size)
{
    // Each coordinate is scaled by its extent: with size (2,3,4), the vertex (1,1,1) becomes
    // (2,3,4).
    std::vector<float> facets = unit_cube_facets();
    // Positions are the first three of every six floats; the normals of a box's faces stay.
    for (size_t f = 0; f < facets.size(); f += 6)
        for (int c = 0; c < 3; ++c)
            facets[f + static_cast<size_t>(c)] *= size[c];
    return facets;
}

std::vector<float> sphere_facets(int slices, int stacks, float radius)
{
    // Vertex (i, j): stack line i from the north pole (0) to the south pole (stacks), slice j.
    auto vertex = [&](int i, int j) {
        // The poles are returned exactly rather than computed from sin and cos, because sin(pi) is
        // not exactly zero and would give each slice its own bottom point.
        if (i == 0)
            return glm::vec3(0.0f, 0.0f, radius);
        if (i == stacks)
            return glm::vec3(0.0f, 0.0f, -radius);
        const double theta = std::numbers::pi * i / stacks;
        // j % slices maps j = slices back to slice 0, so the seam's vertices come from the same
        // angle and are bit-identical.
        const double phi = 2.0 * std::numbers::pi * (j % slices) / slices;
        return glm::vec3(glm::dvec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                    std::cos(theta)) *
                         static_cast<double>(radius));
    };
    std::vector<float> facets;
    // Each of the two pole bands gives one facet per slice and every other band gives two, so 2 *
    // slices + 2 * slices * (stacks - 2) = 2 * slices * (stacks - 1); slices 4 and stacks 3 give
    // 16.
    facets.reserve(kFloatsPerFacet * 2 * static_cast<size_t>(slices) * static_cast<size_t>(stacks - 1));
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const glm::vec3 a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
            // In the top band, a and d are both the north pole, so only a, b, c forms a triangle.
            if (i == 0) {
                add_outward_facet(facets, a, b, c);
            } else if (i == stacks - 1) {
                // In the bottom band, b and c are both the south pole, so the triangle is a, b, d.
                add_outward_facet(facets, a, b, d);
            } else {
                add_outward_facet(facets, a, b, c);
                add_outward_facet(facets, a, c, d);
            }
        }
    }
    return facets;
}

std::vector<float> cylinder_facets(int slices, float radius, float height)
{
    const float top = height / 2.0f;
    // Rim point j lies at angle 2 pi j / slices; j % slices makes j + 1 = slices reuse the point
    // of j = 0.
    auto rim = [&](int j, float z) {
        const double phi = 2.0 * std::numbers::pi * (j % slices) / slices;
        return glm::vec3(static_cast<float>(radius * std::cos(phi)), static_cast<float>(radius * std::sin(phi)), z);
    };
    std::vector<float> facets;
    facets.reserve(kFloatsPerFacet * 4 * static_cast<size_t>(slices));
    // Per slice: two side facets between the rims, then one facet of each end fan from the centre
    // of that end; add_outward_facet sets the winding of all four.
    for (int j = 0; j < slices; ++j) {
        add_outward_facet(facets, rim(j, -top), rim(j + 1, -top), rim(j + 1, top));
        add_outward_facet(facets, rim(j, -top), rim(j + 1, top), rim(j, top));
        add_outward_facet(facets, glm::vec3(0.0f, 0.0f, top), rim(j, top), rim(j + 1, top));
        add_outward_facet(facets, glm::vec3(0.0f, 0.0f, -top), rim(j, -top), rim(j + 1, -top));
    }
    return facets;
}

std::string binary_stl_head(uint32_t count)
{
    // Eighty zero bytes followed by the little-endian count, 84 bytes in all.
    std::string out(kBinaryHeaderSize, '\0');
    put_u32(out, count);
    return out;
}

std::string binary_stl_bytes(std::span<const float> facets, std::string_view header)
{
    const size_t n = facet_count(facets);
    std::string out = binary_stl_head(static_cast<uint32_t>(n));
    // A caller's header overwrites the leading zeros and is cut at 80 bytes, so the count at byte
    // 80 stays as written.
    out.replace(0, std::min(header.size(), kBinaryHeaderSize), header.substr(0, kBinaryHeaderSize));
    out.reserve(out.size() + 50 * n);
    // Each record is 50 bytes: the normal from float 3, the vertices from floats 0, 6 and 12, then
    // a two-byte zero attribute; 12 facets make 84 + 600 = 684 bytes.
    for (size_t f = 0; f < n; ++f) {
        const float* facet = facets.data() + kFloatsPerFacet * f;
        put_vec(out, facet + 3);
        put_vec(out, facet);
        put_vec(out, facet + 6);
        put_vec(out, facet + 12);
        out.append(2, '\0');
    }
    return out;
}

std::string text_stl(std::span<const float> facets, std::string_view name)
{
    const size_t n = facet_count(facets);
    std::string out;
    // This is only a reservation: one facet's seven lines take about 233 characters before minus
    // signs.
    out.reserve(256 * n + 64);
    out.append("solid ").append(name).append("\n");
    for (size_t f = 0; f < n; ++f) {
        const float* facet = facets.data() + kFloatsPerFacet * f;
        out.append(" facet normal");
        put_numbers(out, facet + 3);
        out.append("\n  outer loop\n");
        for (int v = 0; v < 3; ++v) {
            out.append("   vertex");
            // Vertex v starts at float 6 * v, and its position is the first three floats there.
            put_numbers(out, facet + 6 * v);
            out.append("\n");
        }
        out.append("  endloop\n endfacet\n");
    }
    out.append("endsolid ").append(name).append("\n");
    return out;
}

std::string encode_text(std::string_view text, Encoding encoding, LineEnd line_end)
{
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    // Example for "a\nb": crlf gives "a\r\nb", cr gives "a\rb", lfcr gives "a\n\rb", and lf leaves
    // it unchanged.
    for (char c : text) {
        if (c == '\n' && (line_end == LineEnd::crlf || line_end == LineEnd::cr))
            lines.push_back('\r');
        if (c != '\n' || line_end != LineEnd::cr)
            lines.push_back(c);
        if (c == '\n' && line_end == LineEnd::lfcr)
            lines.push_back('\r');
    }
    switch (encoding) {
    case Encoding::plain:
        return lines;
    case Encoding::utf8_bom:
        return "\xEF\xBB\xBF" + lines;
    case Encoding::utf16le_bom: {
        // Line ends are converted before encoding, so each added "\r" also becomes one UTF-16
        // unit.
        const auto wide = utf8_to_utf16(lines);
        if (!wide)
            std::abort();
        std::string out = "\xFF\xFE";
        out.reserve(2 + 2 * wide->size());
        // Each UTF-16 code unit is written low byte first: 's' (0x0073) becomes 73 00.
        for (char16_t u : *wide) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        }
        return out;
    }
    }
    return lines;
}

std::string text_stl_bytes(std::span<const float> facets, Encoding encoding, LineEnd line_end)
{
    return encode_text(text_stl(facets), encoding, line_end);
}

TempDir::TempDir()
{
    // An unset or empty TMPDIR falls back to /tmp.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zemri-model-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern is passed as a writable buffer
    // and then becomes the folder's path.
    if (!mkdtemp(pattern.data()))
        std::abort();
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

std::u16string TempDir::wide_file(std::string_view name) const { return widen(file(name)); }

std::u16string TempDir::write(std::string_view name, std::string_view bytes) const
{
    const std::string full = file(name);
    // The file is opened binary and truncating, so bytes are written unchanged and writing the
    // same name again replaces the file.
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The state is checked after close, so a failed open, write or flush each leads to the abort.
    if (!out)
        std::abort();
    return widen(full);
}

std::u16string sparse_binary_stl(const TempDir& dir, std::string_view name, uint32_t count)
{
    const std::u16string path = dir.write(name, binary_stl_head(count));
    std::error_code error;
    // The size is computed in 64 bits because the largest count, 0xFFFFFFFF, needs 84 + 50 *
    // 4294967295 bytes, about 2.1e11, which is beyond 32 bits; growing the file fills the rest
    // with zeros.
    std::filesystem::resize_file(dir.file(name), kBinaryHeaderSize + 4 + 50 * uint64_t{count}, error);
    // Any resize failure yields an empty path, which callers check before using the file.
    return error ? std::u16string() : path;
}

std::u16string widen(std::string_view utf8)
{
    auto wide = utf8_to_utf16(utf8);
    if (!wide)
        std::abort();
    return *wide;
}

} // namespace stl_fixtures
