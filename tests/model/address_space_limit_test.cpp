// A load that cannot have its memory within the process's address-space limit. It runs as a test
// executable of its own: under a sanitizer the shadow memory does not fit under such a limit, so
// the sanitizer run leaves it out by its label.
#include "model/model_set.h"
#include "platform/recording_ui.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

using namespace stl_fixtures;

namespace {

TEST(BinaryReader, AllocationFailureIsARefusalWithTheStoreUnchanged)
{
    TempDir dir;
    RecordingUi ui;
    ModelSet store;
    store.ui = &ui;
    ASSERT_TRUE(store.add_file(dir.write("cube.stl", binary_stl_bytes(unit_cube_facets()))));
    const std::u16string path = sparse_binary_stl(dir, "large.stl", 100'000'000);
    if (path.empty())
        GTEST_SKIP() << "no sparse files here";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto load_within_2_gb = [&] {
        // 19.2 GB of arrays cannot be had within 2 GB of address space.
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 2ull << 30;
        setrlimit(RLIMIT_AS, &limit);
        const bool loaded = store.add_file(path);
        // what the arrays that could be reserved took is given back
        const bool unchanged = store.model_count == 1 && store.total_facet_count == 12 &&
                               store.vertices.size() == 18 * 12 && store.vertices.capacity() == 18 * 12 &&
                               store.pick_colour_a.size() == 9 * 12 && store.pick_colour_a.capacity() == 9 * 12 &&
                               store.section_pick_colour_b.size() == 6 * 12 && ui.progress.size() == 1 &&
                               ui.progress[0].closed;
        // exit() skips the destructors: remove this process's folder here.
        std::filesystem::remove_all(dir.path());
        std::exit(!loaded && unchanged ? 0 : 1);
    };
    EXPECT_EXIT(load_within_2_gb(), testing::ExitedWithCode(0), "");
}

} // namespace
