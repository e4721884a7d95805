/*
 * Tests how ModelSet loads STL files through add_file, refuses bad loads and is cleared. Each test
 * writes binary STL bytes into a TempDir with the fixtures and loads them into a store whose ui is
 * a RecordingUi. It then reads the store's counts, boxes, vertex and pick-colour arrays, and the
 * messages and repaint requests the ui recorded. expect_store_invariants is checked again after
 * refusals and clears, so the store must stay consistent after a failure as well as after a
 * success.
 */
#include "model/model_set.h"
#include "platform/recording_ui.h"
#include "tests/model/stl_fixtures.h"
#include "tests/model/store_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace stl_fixtures;

namespace {

// These three strings are compared with what the ui recorded: the first after a load past the
// model limit, the next after a path that is already loaded, the last after a file that cannot be
// read.
const std::u16string kLimitMessage = u"ファイル数が制限値を超えています。";
const std::u16string kDuplicateMessage = u"すでにロード済みです。";
const std::u16string kReadFailedMessage = u"STLファイルの読み込みに失敗しました。";

// One facet at a distinct place, so that each model can be told apart.
std::vector<float> one_facet(float x)
{
    std::vector<float> facets;
    // The facet spans x to x + 1 at z 0, so one_facet(0) gives a box whose max x is 1, and
    // one_facet(5) begins its floats with 5.
    add_facet(facets, {0, 0, 1}, {x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0});
    return facets;
}

class ModelStore : public testing::Test {
protected:
    // The store sends its messages and repaint requests through this pointer. ui is declared
    // before store, so it is built first and destroyed after it.
    ModelStore() { store.ui = &ui; }

    std::u16string write_binary(std::string_view name, const std::vector<float>& facets)
    {
        return dir.write(name, binary_stl_bytes(facets));
    }

    TempDir dir;
    RecordingUi ui;
    ModelSet store;
};

TEST_F(ModelStore, StartsEmptyWithZeroedSectionFieldsAndFileKinds)
{
    // A store of its own, untouched by the fixture, so the default state is what gets checked.
    ModelSet fresh;
    expect_store_invariants(fresh);
    EXPECT_EQ(fresh.model_count, 0);
    EXPECT_EQ(fresh.selected_model, -1);
    EXPECT_EQ(fresh.draft_pick_model, -1);
    EXPECT_EQ(fresh.draft_pick_facet, -1);
    EXPECT_EQ(fresh.draft_marker_low, 0);
    EXPECT_EQ(fresh.draft_marker_high, 4);
    EXPECT_EQ(fresh.section_segment_total, 0);
    // Every one of the kMaxModels slots must start zeroed, not only the first.
    for (int32_t i = 0; i < kMaxModels; ++i) {
        EXPECT_EQ(fresh.model_file_kind[i], 0);
        EXPECT_EQ(fresh.section_segment_count[i], 0);
        for (float v : fresh.section_pick_quad[i])
            ASSERT_EQ(v, 0.0f);
    }
    const int32_t palette[8][4] = {{88, 144, 216, 1}, {131, 162, 203, 1}, {134, 166, 172, 1}, {188, 167, 184, 1},
                                   {157, 185, 176, 1}, {186, 177, 203, 1}, {188, 188, 156, 1}, {156, 182, 155, 1}};
    for (int e = 0; e < 8; ++e)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(fresh.model_palette[e][c], palette[e][c]);
}

TEST_F(ModelStore, TheNinthModelTakesTheFirstColourAgain)
{
    // Each pair is a model index and the palette row it must use, model % 8: model 9 takes row 1,
    // model 16 row 0, and the last index kMaxModels - 1 row 7.
    const int32_t entries[][2] = {{0, 0}, {7, 7}, {8, 0}, {9, 1}, {16, 0}, {kMaxModels - 1, 7}};
    for (const auto& [model, entry] : entries) {
        const std::span<const int32_t, 4> colour = store.model_colour(model);
        // Comparing data pointers checks that the span points into the palette row itself and is
        // not a copy.
        EXPECT_EQ(colour.data(), store.model_palette[entry]) << "model " << model;
    }
}

TEST_F(ModelStore, RefusesEmptyDuplicateAndUnreadablePathsLeavingTheStoreAsItWas)
{
    // One good model first, so each refusal can be seen to leave a one-model store as it was.
    const std::u16string first = write_binary("first.stl", one_facet(0));
    ASSERT_TRUE(store.add_file(first));
    // A file holding 99 's' bytes fails to read and gives the read-failure message.
    const std::u16string unreadable = dir.write("short.stl", std::string(99, 's'));

    // An empty path is refused with no message at all; the duplicate path gets only the duplicate
    // message.
    const struct {
        const char* what;
        std::u16string path;
        std::vector<std::u16string> messages;
    } cases[] = {
        {"empty path", u"", {}},
        {"same path again", first, {kDuplicateMessage}},
        {"file of 99 bytes", unreadable, {kReadFailedMessage}},
        {"missing file", dir.wide_file("missing.stl"), {kReadFailedMessage}},
    };
    for (const auto& c : cases) {
        // Messages are cleared and repaints counted again for each case, so each case is judged on
        // its own.
        ui.messages.clear();
        const int repaints = ui.repaint_requests;
        EXPECT_FALSE(store.add_file(c.path)) << c.what;
        EXPECT_EQ(ui.messages, c.messages) << c.what;
        EXPECT_EQ(ui.repaint_requests, repaints) << c.what;
        EXPECT_EQ(store.model_count, 1) << c.what;
        EXPECT_EQ(store.selected_model, 0) << c.what;
        // union_box.max.x stays 1, the edge of one_facet(0), so no refused load widened the
        // overall box.
        EXPECT_EQ(store.union_box.max.x, 1.0f) << c.what;
        expect_store_invariants(store);
    }

    // The next good file takes the index the failed loads tried.
    ASSERT_TRUE(store.add_file(write_binary("second.stl", one_facet(5))));
    EXPECT_EQ(store.model_count, 2);
    EXPECT_EQ(store.selected_model, 1);
    // The first model's single facet fills floats 0 to 17, so float 18 is the first float of the
    // second model, the x of 5 from one_facet(5).
    EXPECT_EQ(store.vertices[18], 5.0f);
}

TEST_F(ModelStore, SameFileThroughAnotherPathFormLoadsAgain)
{
    const std::u16string path = write_binary("model.stl", one_facet(0));
    std::filesystem::create_symlink(dir.file("model.stl"), dir.file("link.stl"));
    ASSERT_TRUE(store.add_file(path));
    // Duplicates are judged by the path text: the "./" form and a symlink to the same file both
    // load, giving three models and no messages.
    EXPECT_TRUE(store.add_file(widen(dir.path() + "/./model.stl")));
    EXPECT_TRUE(store.add_file(dir.wide_file("link.stl")));
    EXPECT_EQ(store.model_count, 3);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ModelStore, The513thModelIsRefusedBeforeTheDuplicateTest)
{
    const std::string bytes = binary_stl_bytes(one_facet(0));
    std::vector<std::u16string> paths;
    // The same bytes under kMaxModels different names fill every slot.
    for (int i = 0; i < kMaxModels; ++i)
        paths.push_back(dir.write("m" + std::to_string(i) + ".stl", bytes));
    for (const auto& path : paths)
        ASSERT_TRUE(store.add_file(path));
    EXPECT_EQ(store.model_count, kMaxModels);
    EXPECT_EQ(store.selected_model, kMaxModels - 1);

    // A new file and paths[0], which is already loaded, both get the limit message and not the
    // duplicate message, so the count is tested before the path.
    for (const std::u16string& path : {dir.write("extra.stl", bytes), paths[0]}) {
        ui.messages.clear();
        EXPECT_FALSE(store.add_file(path));
        EXPECT_EQ(ui.messages, std::vector<std::u16string>{kLimitMessage});
    }
    EXPECT_EQ(store.model_count, kMaxModels);
    expect_store_invariants(store);
}

TEST_F(ModelStore, ModelsFollowOneAnotherAndPickIdsRestartPerModel)
{
    const std::vector<float> a = unit_cube_facets();
    std::vector<float> b = one_facet(7);
    add_facet(b, {0, 0, -1}, {7, 0, 0}, {7, 1, 0}, {8, 0, 0});
    ASSERT_TRUE(store.add_file(write_binary("a.stl", a)));
    ASSERT_TRUE(store.add_file(write_binary("b.stl", b)));
    expect_store_invariants(store);

    EXPECT_EQ(store.model_facet_count[0], 12);
    EXPECT_EQ(store.model_facet_count[1], 2);
    // The second model's facets start at global facet 12, right after the cube's 12.
    EXPECT_EQ(store.first_facet(1), 12);
    EXPECT_EQ(store.total_facet_count - store.model_facet_count[1], 12);
    EXPECT_TRUE(same_floats(std::span(store.vertices).first(a.size()), a));
    EXPECT_TRUE(same_floats(std::span(store.vertices).subspan(a.size()), b));
    // Facet 1 of the second model: colour B is 1/255, colour A zero.
    const size_t position = 13;
    // Position 13 is the second model's facet 1 (12 + 1). Each facet has 9 pick floats, three per
    // vertex, and the id 1 shows as 1/255 in the first float of each vertex in colour B.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(store.pick_colour_a[9 * position + i], 0.0f);
        EXPECT_EQ(store.pick_colour_b[9 * position + i], i % 3 == 0 ? 1.0f / 255.0f : 0.0f);
    }
    // Float 9 * 12 belongs to the second model's facet 0, whose colour B is zero: ids restart at 0
    // for each model instead of going on from the cube's 12.
    EXPECT_EQ(store.pick_colour_b[9 * 12], 0.0f);
    EXPECT_EQ(store.model_file_kind[1], stl_binary);
    EXPECT_EQ(store.model_path[1], dir.wide_file("b.stl"));
    // One repaint request for each successful load.
    EXPECT_EQ(ui.repaint_requests, 2);
}

TEST_F(ModelStore, ClearForgetsModelsButKeepsDraftPickSectionFieldsAndCapacity)
{
    const std::u16string path = write_binary("cube.stl", unit_cube_facets());
    ASSERT_TRUE(store.add_file(path));
    // The draft pick and section values are set by hand so the test can see that clear leaves them
    // alone.
    store.draft_pick_model = 0;
    store.draft_pick_facet = 3;
    store.section_segment_total = 7;
    store.section_pick_quad[0][0] = 2.0f;
    const size_t capacity = store.vertices.capacity();

    store.clear();
    expect_store_invariants(store);
    EXPECT_EQ(store.model_count, 0);
    EXPECT_EQ(store.selected_model, -1);
    EXPECT_TRUE(store.model_path[0].empty());
    // After clear the boxes hold the empty-box values, FLT_MAX as min and -FLT_MAX as max, which
    // any real coordinate replaces in a min or max.
    EXPECT_EQ(store.union_box.min.x, FLT_MAX);
    EXPECT_EQ(store.total_box.max.z, -FLT_MAX);
    EXPECT_EQ(store.union_box.max_size, 0.0f);
    EXPECT_EQ(store.draft_pick_model, 0);
    EXPECT_EQ(store.draft_pick_facet, 3);
    EXPECT_EQ(store.section_segment_total, 7);
    EXPECT_EQ(store.section_pick_quad[0][0], 2.0f);
    // An unchanged capacity shows that clear keeps the allocation.
    EXPECT_EQ(store.vertices.capacity(), capacity);

    // The same path loads again, so clear also forgets the paths that the duplicate test looks at.
    EXPECT_TRUE(store.add_file(path));
    EXPECT_EQ(store.model_count, 1);
}

// The capacities of the five facet arrays.
std::array<size_t, 5> capacities(const ModelSet& store)
{
    return {store.vertices.capacity(), store.pick_colour_a.capacity(), store.pick_colour_b.capacity(),
            store.section_pick_colour_a.capacity(), store.section_pick_colour_b.capacity()};
}

TEST_F(ModelStore, ARefusedLoadGivesBackTheMemoryItReserved)
{
    // Text that promises 100,000 facets by its lines and breaks at the first one.
    std::string promise = "solid promise\n";
    // 700,000 lines at seven lines per text STL facet gives the 100,000 facets. The first line,
    // "x", is no facet, so the read fails.
    for (int i = 0; i < 700'000; ++i)
        promise += "x\n";
    const std::u16string promising = dir.write("promise.stl", promise + "endsolid\n");
    // A binary head of 100,000 facets with the records of 10: the file ends under the reader.
    const std::string short_binary = binary_stl_bytes(std::vector<float>(10 * 18, 1.0f)).replace(80, 4, "\xA0\x86\x01\x00", 4);
    auto read_short_binary = [&] {
        // fmemopen takes a non-const buffer, so each call copies the bytes into a string of its
        // own.
        std::string bytes = short_binary;
        FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
        // The stream goes straight to read_stl_binary, into the next free slot, model_count.
        const bool read = store.read_stl_binary(store.model_count, stream);
        std::fclose(stream);
        return read;
    };

    ASSERT_TRUE(store.add_file(write_binary("cube.stl", unit_cube_facets())));
    const std::array<size_t, 5> loaded = capacities(store);
    // After the refused text load, the five capacities must equal what the cube load left, so any
    // room the refused load reserved was given back.
    EXPECT_FALSE(store.add_file(promising));
    EXPECT_EQ(capacities(store), loaded) << "text";
    EXPECT_FALSE(read_short_binary());
    EXPECT_EQ(capacities(store), loaded) << "binary";
    expect_store_invariants(store);

    // Room kept by a clear is no reservation of the refused load: it stays when it was enough.
    ASSERT_TRUE(store.add_file(dir.write("sphere.stl", binary_stl_bytes(sphere_facets(260, 201)))));
    store.clear();
    const std::array<size_t, 5> kept = capacities(store);
    EXPECT_FALSE(store.add_file(promising));
    // The refused load must leave the room kept by clear exactly as it was, neither shrunk nor
    // grown.
    EXPECT_EQ(capacities(store), kept);
    expect_store_invariants(store);
}

TEST_F(ModelStore, ReportsWhetherTheOverallBoxGrew)
{
    bool grew = false;
    ASSERT_TRUE(store.add_file(write_binary("a.stl", one_facet(0)), &grew));
    // The first model grows the box from empty. b has the same box, x 0 to 1, so nothing grows. c,
    // at x 3 to 4, widens it.
    EXPECT_TRUE(grew);
    ASSERT_TRUE(store.add_file(write_binary("b.stl", one_facet(0)), &grew));
    EXPECT_FALSE(grew);
    ASSERT_TRUE(store.add_file(write_binary("c.stl", one_facet(3)), &grew));
    EXPECT_TRUE(grew);
}

} // namespace
