/*
 * Checks how command-line arguments become the start-up path list. absolute_startup_path joins a
 * relative argument to the working folder. collect_startup_paths applies it to each argument in
 * order, keeps at most 512 and counts the rest in dropped.
 */
#include "app/startup_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StartupPaths, RelativePathsAreMadeAbsolute)
{
    struct Row {
        std::u16string argument;
        std::u16string folder;
        std::u16string expected;
    };
    // Each row traces one case: an absolute argument comes back as given, leading "./" steps are
    // removed, "../" is kept as written, a folder's trailing slash is not doubled, and an empty
    // argument stays empty.
    const Row rows[] = {
        {u"/data/a.stl", u"/home/k", u"/data/a.stl"},
        {u"a.stl", u"/home/k", u"/home/k/a.stl"},
        {u"./a.stl", u"/home/k", u"/home/k/a.stl"},
        {u"././sub/a.stl", u"/home/k/", u"/home/k/sub/a.stl"},
        {u"../a.stl", u"/home/k", u"/home/k/../a.stl"},
        {u"a.stl", u"/", u"/a.stl"},
        {u"模型.stl", u"/home/k", u"/home/k/模型.stl"},
        {u"", u"/home/k", u""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(absolute_startup_path(r.argument, r.folder), r.expected);
    }
}

TEST(StartupPaths, KeepsTheArgumentsInTheirOrder)
{
    const std::vector<std::u16string> none;
    EXPECT_TRUE(collect_startup_paths(none, u"/w").paths.empty());

    const std::vector<std::u16string> two{u"B.stl", u"/x/A.stl"};
    const StartupPaths kept = collect_startup_paths(two, u"/w");
    ASSERT_EQ(kept.paths.size(), 2u);
    EXPECT_EQ(kept.paths[0], u"/w/B.stl");
    EXPECT_EQ(kept.paths[1], u"/x/A.stl");
    EXPECT_EQ(kept.dropped, 0u);

    // an argument that names no STL file still takes its place; the store refuses it later
    const std::vector<std::u16string> odd{u"notes.txt"};
    // Non-STL names are not filtered here, so the list carries them to the store unchanged.
    EXPECT_EQ(collect_startup_paths(odd, u"/w").paths, std::vector<std::u16string>{u"/w/notes.txt"});
}

TEST(StartupPaths, KeepsAtMost512)
{
    // Counts fall on both sides of the limit; for 1000 arguments, 512 are kept and dropped is 488.
    // Names cycle through 26 letters, so the kept counts show that duplicate paths are not
    // removed.
    for (size_t count : {511u, 512u, 513u, 1000u}) {
        std::vector<std::u16string> arguments;
        for (size_t i = 0; i < count; ++i) {
            arguments.push_back(u"/m/" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u".stl");
        }
        const StartupPaths kept = collect_startup_paths(arguments, u"/w");
        EXPECT_EQ(kept.paths.size(), std::min<size_t>(count, 512));
        EXPECT_EQ(kept.dropped, count > 512 ? count - 512 : 0);
        EXPECT_EQ(kept.paths.back(), arguments[kept.paths.size() - 1]);
    }
}

} // namespace
