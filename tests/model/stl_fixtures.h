// Generated STL fixtures for the model tests and benchmarks: facet lists in the store's layout
// (18 floats per facet: three vertices, each position x, y, z followed by the facet normal),
// closed test meshes, the bytes of binary and text STL files made from them, and a temporary
// folder to write them to. Nothing here depends on GoogleTest.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stl_fixtures {

// Appends one facet in the store's layout: v0, n, v1, n, v2, n.
void add_facet(std::vector<float>& facets, glm::vec3 normal, glm::vec3 v0, glm::vec3 v1, glm::vec3 v2);

// Number of facets in a list in the store's layout.
size_t facet_count(std::span<const float> facets);

// The facets with the normal slots of every facet set to `normal` (as an exporter that writes
// zero normals leaves them).
std::vector<float> with_normal(std::span<const float> facets, glm::vec3 normal);

// The closed unit cube [0,1]^3 as 12 facets with outward unit normals, counter-clockwise seen from
// outside. Area 6, volume 1.
std::vector<float> unit_cube_facets();

// The unit cube stretched to a box of the given extents from the origin (normals kept).
std::vector<float> box_facets(glm::vec3 size);

// A closed sphere of the given radius around the origin: `slices` around the Z axis and `stacks`
// bands from pole to pole, 2 * slices * (stacks - 1) facets (slices >= 3, stacks >= 2), each with
// its outward unit normal. Shared vertices are bit-identical, so the mesh is watertight.
// sphere_facets(1000, 501) has exactly 1,000,000 facets.
std::vector<float> sphere_facets(int slices, int stacks, float radius = 1.0f);

// A closed cylinder of the given radius around the Z axis, from z = -height / 2 to height / 2:
// `slices` (>= 3) rim points on each end circle, rim point j at the angle 360 j / slices degrees
// from +X, joined by two side facets per slice and closed by a fan of one facet per slice on each
// end; 4 * slices facets with outward unit normals.
std::vector<float> cylinder_facets(int slices, float radius, float height);

// Binary STL: 80-byte header (zeros, or `header` padded with zeros), uint32 facet count, then per
// facet normal, three vertices and a zero attribute, all little-endian.
std::string binary_stl_bytes(std::span<const float> facets, std::string_view header = {});
// Binary STL header and count only, as a reader sees the start of a file that declares `count`
// facets (for files grown to their size with ftruncate).
std::string binary_stl_head(uint32_t count);

// How a text fixture is encoded on disk.
enum class Encoding { plain, utf8_bom, utf16le_bom };
enum class LineEnd { lf, crlf, cr, lfcr };

// The text of an ASCII STL file ("solid name", 7 lines per facet, "endsolid name"), lines ended by
// "\n", numbers as "%e" prints them in the C locale.
std::string text_stl(std::span<const float> facets, std::string_view name = "fixture");

// Encodes a text whose lines end with "\n" (UTF-8 in, so that non-ASCII characters can be tested):
// line ends become "\r\n" for LineEnd::crlf, "\r" for LineEnd::cr and "\n\r" for LineEnd::lfcr,
// then plain keeps the bytes, utf8_bom puts EF BB BF in front, utf16le_bom converts to UTF-16LE
// with FF FE in front.
std::string encode_text(std::string_view text, Encoding encoding, LineEnd line_end = LineEnd::lf);

// text_stl of the facets, encoded.
std::string text_stl_bytes(std::span<const float> facets, Encoding encoding, LineEnd line_end = LineEnd::lf);

// A private folder under $TMPDIR (or /tmp), removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Full path of a file in the folder, narrow (UTF-8) and as the store takes it (UTF-16).
    std::string file(std::string_view name) const;
    std::u16string wide_file(std::string_view name) const;
    // Writes bytes to the named file and returns its full path as UTF-16.
    std::u16string write(std::string_view name, std::string_view bytes) const;

private:
    std::string path_;
};

// A binary STL file in dir that declares `count` facets, grown to its full size as a sparse file;
// its full path, or empty when the file system cannot make one.
std::u16string sparse_binary_stl(const TempDir& dir, std::string_view name, uint32_t count);

// UTF-16 form of a UTF-8 path (the store's path type). Aborts on malformed input (tests only).
std::u16string widen(std::string_view utf8);

} // namespace stl_fixtures
