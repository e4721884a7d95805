// The normal a facet keeps where it is read: a usable stored normal exactly as stored, otherwise
// the unit normal of its vertices in winding order, or zero for a facet without area; the same
// through every STL reader, wherever the parts of a text read in parts split a facet's lines.
#include "model/facet_normal.h"
#include "model/model_set.h"
#include "model/stl_text_parallel.h"
#include "platform/recording_ui.h"
#include "tests/model/read_outcome.h"
#include "tests/model/stl_fixtures.h"
#include "tests/model/store_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace stl_fixtures;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// An oblique facet whose winding normal is (0, 0.6, 0.8): (V1 - V0) x (V2 - V0) = (0, 3, 4).
const glm::vec3 kV0(1, 2, 3), kV1(2, 2, 3), kV2(1, 6, 0);
const glm::vec3 kWindingNormal(0.0f, 0.6f, 0.8f);
// A facet without area: its vertices on one line.
const glm::vec3 kLine0(0, 0, 0), kLine1(1, 1, 1), kLine2(3, 3, 3);

TEST(FacetNormal, KeepsAUsableStoredNormalAndGivesTheWindingNormalOtherwise)
{
    const struct {
        const char* what;
        glm::vec3 stored;
        bool has_area;
        glm::vec3 expected;
    } cases[] = {
        {"zero", {0, 0, 0}, true, kWindingNormal},
        {"negative zeros", {-0.0f, -0.0f, -0.0f}, true, kWindingNormal},
        {"NaN", {kNaN, 0, 1}, true, kWindingNormal},
        {"infinite", {0, -kInfinity, 0}, true, kWindingNormal},
        {"flipped: kept", -kWindingNormal, true, -kWindingNormal},
        {"scaled: kept", 2.0f * kWindingNormal, true, 2.0f * kWindingNormal},
        {"unrelated: kept", {0.5f, -0.25f, 3.0f}, true, {0.5f, -0.25f, 3.0f}},
        {"small, its square above zero: kept", {0, 1e-18f, 0}, true, {0, 1e-18f, 0}},
        {"subnormal-tiny: the square underflows to zero", {1e-40f, 0, -1e-40f}, true, kWindingNormal},
        {"tiny: the square underflows to zero", {0, 1e-23f, 0}, true, kWindingNormal},
        {"huge: the square overflows", {2e19f, 0, 0}, true, kWindingNormal},
        {"no area, zero", {0, 0, 0}, false, {0, 0, 0}},
        {"no area, NaN", {kNaN, kNaN, kNaN}, false, {0, 0, 0}},
        {"no area, usable: kept", {0, 0, -1}, false, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> facet;
        if (c.has_area)
            add_facet(facet, c.stored, kV0, kV1, kV2);
        else
            add_facet(facet, c.stored, kLine0, kLine1, kLine2);
        const std::vector<float> read_as = facet;
        keep_or_give_winding_normal(facet.data());
        for (int vertex = 0; vertex < 3; ++vertex) {
            const float* slots = facet.data() + 6 * vertex;
            EXPECT_TRUE(same_floats(std::span(slots, 3), std::span(read_as.data() + 6 * vertex, 3)))
                << "vertex " << vertex << " moved";
            const glm::vec3 normal(slots[3], slots[4], slots[5]);
            EXPECT_EQ(normal, c.expected) << "vertex " << vertex;
        }
    }
}

// The unit cube whose normals are all unusable, but for the first two facets: one flipped and
// scaled, one unrelated to the facet. Unusable normals are zero, NaN and infinite in turn.
std::vector<float> cube_with_unusable_normals()
{
    std::vector<float> cube = unit_cube_facets();
    const glm::vec3 normals[] = {{0, 0, 0}, {kNaN, kNaN, kNaN}, {kInfinity, 0, 0}};
    for (size_t f = 0; f < facet_count(cube); ++f) {
        glm::vec3 normal = normals[f % 3];
        if (f == 0)
            normal = -2.0f * glm::vec3(cube[3], cube[4], cube[5]);
        else if (f == 1)
            normal = glm::vec3(0.5f, -0.25f, 3.0f);
        for (int vertex = 0; vertex < 3; ++vertex)
            std::memcpy(cube.data() + 18 * f + 6 * vertex + 3, &normal, sizeof normal);
    }
    return cube;
}

constexpr size_t kKeptFacets = 2;

// Puts `count` blank lines behind the first "outer loop" lines: the filled lines are numbered
// without them, so every facet's lines after them lie at other places among the file's lines.
std::string with_blank_lines(std::string text, int count)
{
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        at = text.find("outer loop\n", at) + std::string("outer loop\n").size();
        text.insert(at, "\n");
    }
    return text;
}

enum class Reader { add_file, binary_in_parts, text_in_parts };

// The facets of model 0 after reading the bytes into a new store; empty when the read failed.
std::optional<FloatArray> read_facets(const TempDir& dir, const std::string& bytes, Reader reader,
                                      const TextSplit& split)
{
    RecordingUi ui;
    ModelSet store;
    store.ui = &ui;
    const std::u16string path = dir.write("model.stl", bytes);
    if (reader == Reader::add_file)
        return store.add_file(path) ? std::optional(store.vertices) : std::nullopt;
    if (reader == Reader::text_in_parts) {
        const ReadOutcome outcome = read_text_outcome(store, ui, 0, dir.file("model.stl"), &split);
        return outcome.read ? std::optional(outcome.vertices) : std::nullopt;
    }
    FILE* stream = std::fopen(dir.file("model.stl").c_str(), "rb");
    if (stream == nullptr)
        return std::nullopt;
    const ReadOutcome outcome = read_binary_outcome(store, ui, 0, stream, 1);
    std::fclose(stream);
    return outcome.read ? std::optional(outcome.vertices) : std::nullopt;
}

TEST(FacetNormal, EveryReaderKeepsUsableNormalsAndGivesTheOthersTheWindingNormal)
{
    const std::vector<float> cube = unit_cube_facets(); // its winding normals, as stored
    const std::vector<float> file_facets = cube_with_unusable_normals();
    const std::string text = text_stl(file_facets);
    const struct {
        const char* what;
        std::string bytes;
        Reader reader;
    } cases[] = {
        {"binary in one pass", binary_stl_bytes(file_facets), Reader::add_file},
        {"binary in parts", binary_stl_bytes(file_facets), Reader::binary_in_parts},
        {"plain text in one pass", text, Reader::add_file},
        {"UTF-8 text in one pass", encode_text(text, Encoding::utf8_bom), Reader::add_file},
        {"UTF-16LE text in one pass", encode_text(text, Encoding::utf16le_bom), Reader::add_file},
        {"plain text in parts", text, Reader::text_in_parts},
        {"plain text with blank lines in parts", with_blank_lines(text, 4), Reader::text_in_parts},
    };
    // Parts of one line each up to parts of several facets: parts begin at every line, and some
    // hold a facet's lines from its normal to its last vertex.
    std::vector<TextSplit> splits;
    for (uint64_t part_bytes = 1; part_bytes <= 400; part_bytes += 3)
        splits.push_back({part_bytes, 4096});
    TempDir dir;
    for (const auto& c : cases) {
        const bool in_parts = c.reader == Reader::text_in_parts;
        for (const TextSplit& split : std::span(splits).first(in_parts ? splits.size() : 1)) {
            SCOPED_TRACE(testing::Message() << c.what << ", parts of " << split.part_bytes << " bytes");
            const std::optional<FloatArray> facets = read_facets(dir, c.bytes, c.reader, split);
            ASSERT_TRUE(facets.has_value());
            ASSERT_EQ(facets->size(), cube.size());
            for (size_t f = 0; f < facet_count(cube); ++f) {
                for (size_t slot = 18 * f + 3; slot < 18 * f + 18; slot += 6) {
                    const std::span<const float> normal(facets->data() + slot, 3);
                    if (f < kKeptFacets)
                        EXPECT_TRUE(same_floats(normal, std::span(file_facets.data() + slot, 3))) << "facet " << f;
                    else
                        EXPECT_EQ(glm::vec3(normal[0], normal[1], normal[2]),
                                  glm::vec3(cube[slot], cube[slot + 1], cube[slot + 2]))
                            << "facet " << f;
                }
            }
        }
    }
}

} // namespace
