#include "model/facet_stats.h"
#include "model/model_set.h"
#include "platform/recording_ui.h"
#include "tests/model/stl_fixtures.h"
#include "tests/model/store_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <limits>

using namespace stl_fixtures;

namespace {

class BinaryReader : public testing::Test {
protected:
    BinaryReader() { store.ui = &ui; }

    TempDir dir;
    RecordingUi ui;
    ModelSet store;
};

TEST_F(BinaryReader, CopiesEveryValueAsStoredBehindTheLoadedModels)
{
    std::vector<float> odd;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    add_facet(odd, {nan, 0.0f, -0.0f}, {1e-45f, -1e38f, 3.0f}, {0, 0, 0}, {INFINITY, 2.0f, 1.0f});
    add_facet(odd, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    const std::vector<float> sphere = sphere_facets(200, 167); // 66,400 facets

    ASSERT_TRUE(store.add_file(dir.write("odd.stl", binary_stl_bytes(odd, "solid looks like text"))));
    ASSERT_TRUE(store.add_file(dir.write("sphere.stl", binary_stl_bytes(sphere))));
    expect_store_invariants(store);
    // Every value as stored but the NaN normal, which cannot be used: the first facet, whose cross
    // product is not finite, reads with a zero normal, as the second facet, without area, has it.
    EXPECT_TRUE(same_floats(std::span(store.vertices).first(odd.size()), with_normal(odd, glm::vec3(0.0f))));
    EXPECT_TRUE(same_floats(std::span(store.vertices).subspan(odd.size()), sphere));

    // Facet 66,051 (bytes 00 01 02 03) of the second model.
    const size_t position = 2 + 66051;
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(store.pick_colour_a[9 * position + 3 * v], 0.0f);
        EXPECT_EQ(store.pick_colour_a[9 * position + 3 * v + 1], 1.0f / 255.0f);
        EXPECT_EQ(store.pick_colour_a[9 * position + 3 * v + 2], 2.0f / 255.0f);
        EXPECT_EQ(store.pick_colour_b[9 * position + 3 * v], 3.0f / 255.0f);
        EXPECT_EQ(store.pick_colour_b[9 * position + 3 * v + 1], 0.0f);
        EXPECT_EQ(store.pick_colour_b[9 * position + 3 * v + 2], 0.0f);
    }
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(store.section_pick_colour_a[6 * position + 3 * e + 2], 2.0f / 255.0f);
        EXPECT_EQ(store.section_pick_colour_b[6 * position + 3 * e], 3.0f / 255.0f);
    }
    // Every facet's colours, written by whichever thread: the ids of the second model start at 0.
    EXPECT_EQ(wrong_pick_colours(store, 2, sphere.size() / 18), 0u);
}

// A cleared store keeps its arrays' memory, and a large read lengthens them over it without
// writing zeros first: every float of the new model must be written by the reader, as a read into
// a new store writes it. The first load puts other facets and other pick-colour ids at every
// position the second one takes.
TEST_F(BinaryReader, LargeReadOverAClearedStoreEqualsAReadIntoANewStore)
{
    const std::vector<float> first = sphere_facets(200, 167, 3.0f); // 66,400 facets
    const std::vector<float> second = sphere_facets(200, 167, 5.0f);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"binary", binary_stl_bytes(second)},
        {"plain text read in parts", text_stl_bytes(second, Encoding::plain)},
    };
    for (const Case& c : cases) {
        const std::u16string path = dir.write(std::string(c.what) + ".stl", c.bytes);
        ModelSet fresh;
        ASSERT_TRUE(fresh.add_file(path)) << c.what;
        store.clear();
        ASSERT_TRUE(store.add_file(dir.write("cube.stl", binary_stl_bytes(unit_cube_facets())))) << c.what;
        ASSERT_TRUE(store.add_file(dir.write("first.stl", binary_stl_bytes(first)))) << c.what;
        store.clear();
        ASSERT_TRUE(store.add_file(path)) << c.what;
        expect_store_invariants(store);
        EXPECT_TRUE(same_floats(store.vertices, fresh.vertices)) << c.what;
        EXPECT_EQ(wrong_pick_colours(store, 0, second.size() / 18), 0u) << c.what;
    }
}

// A large file's box, area and volume are taken beside the reading, block by block on several
// threads: they are those of one pass over the model's facets, bit for bit. The model lies away
// from the origin behind another one, with a NaN coordinate and a facet without area mid-way.
TEST_F(BinaryReader, StatisticsTakenBesideALargeReadAreThoseOfOnePass)
{
    std::vector<float> sphere = sphere_facets(200, 167, 2.0f); // 66,400 facets
    for (size_t i = 0; i < sphere.size(); i += 3)
        sphere[i] += 10.0f;
    sphere[18 * 30'000 + 6 * 1 + 2] = std::numeric_limits<float>::quiet_NaN();
    std::copy_n(sphere.begin() + 18 * 40'000, 3, sphere.begin() + 18 * 40'000 + 6);
    ASSERT_TRUE(store.add_file(dir.write("cube.stl", binary_stl_bytes(unit_cube_facets()))));
    ASSERT_TRUE(store.add_file(dir.write("sphere.stl", binary_stl_bytes(sphere))));

    const FacetStats one_pass = facet_stats_one_pass(sphere.data(), static_cast<int64_t>(sphere.size() / 18));
    const auto same_vec = [](glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    EXPECT_TRUE(same_vec(store.model_box_min[1], one_pass.min));
    EXPECT_TRUE(same_vec(store.model_box_max[1], one_pass.max));
    EXPECT_EQ(store.model_area[1], static_cast<float>(one_pass.area));
    EXPECT_EQ(store.model_volume[1], static_cast<float>(std::fabs(one_pass.six_volume) / 6.0));
    EXPECT_FALSE(store.stats_from_read.has_value());
}

TEST_F(BinaryReader, FileShorterThanItsCountFailsAtEveryLengthAndLeavesTheStore)
{
    ASSERT_TRUE(store.add_file(dir.write("cube.stl", binary_stl_bytes(unit_cube_facets()))));
    const FloatArray before = store.vertices;
    std::string bytes = binary_stl_bytes(sphere_facets(3, 3));
    for (size_t length = 0; length < bytes.size(); ++length) {
        FILE* stream = fmemopen(bytes.data(), length, "rb");
        ASSERT_NE(stream, nullptr);
        EXPECT_FALSE(store.read_stl_binary(1, stream)) << length;
        std::fclose(stream);
        expect_store_invariants(store);
    }
    EXPECT_TRUE(same_floats(store.vertices, before));
    FILE* whole = fmemopen(bytes.data(), bytes.size(), "rb");
    EXPECT_TRUE(store.read_stl_binary(1, whole));
    std::fclose(whole);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BinaryReader, CountsBeyondTheFileLimitOrTheStoreBoundAreRefusedWithTheMessage)
{
    ASSERT_TRUE(store.add_file(dir.write("cube.stl", binary_stl_bytes(unit_cube_facets()))));
    const struct {
        const char* what;
        uint32_t count;
    } cases[] = {
        {"per-file limit + 1", 150'000'001},
        {"largest count", 0xFFFFFFFF},
        {"exactly the per-file limit, past the store bound", 150'000'000},
        {"store bound with a model loaded", 119'304'647 - 11},
    };
    for (const auto& c : cases) {
        const std::u16string path = sparse_binary_stl(dir, "huge.stl", c.count);
        if (path.empty())
            GTEST_SKIP() << "no sparse files here";
        ui.messages.clear();
        EXPECT_FALSE(store.add_file(path)) << c.what;
        EXPECT_EQ(ui.messages, std::vector<std::u16string>{u"STLファイルの読み込みに失敗しました。"}) << c.what;
        EXPECT_TRUE(ui.progress.empty()) << c.what;
        EXPECT_EQ(store.model_count, 1);
        EXPECT_EQ(store.vertices.capacity(), 18u * 12) << c.what;
        expect_store_invariants(store);
    }
}

TEST_F(BinaryReader, ProgressWindowAbove100000FacetsWithAPositionBeforeEachBlock)
{
    std::vector<float> facet;
    add_facet(facet, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    auto repeated = [&](size_t n) {
        std::string bytes = binary_stl_head(static_cast<uint32_t>(n));
        const std::string record = binary_stl_bytes(facet).substr(84);
        for (size_t i = 0; i < n; ++i)
            bytes += record;
        return bytes;
    };
    ASSERT_TRUE(store.add_file(dir.write("100000.stl", repeated(100'000))));
    EXPECT_TRUE(ui.progress.empty());

    ASSERT_TRUE(store.add_file(dir.write("100001.stl", repeated(100'001))));
    ASSERT_EQ(ui.progress.size(), 1u);
    EXPECT_EQ(ui.progress[0].kind, ProgressKind::load);
    EXPECT_EQ(ui.progress[0].count_text, u"100,001 facets");
    std::vector<int> expected;
    for (int i = 0; i <= 100; ++i)
        expected.push_back(100 * i / 101);
    EXPECT_EQ(ui.progress[0].positions, expected);
    EXPECT_EQ(ui.progress[0].positions[1], 0);
    EXPECT_EQ(ui.progress[0].positions.back(), 99);
    EXPECT_TRUE(ui.progress[0].closed);
}

} // namespace
