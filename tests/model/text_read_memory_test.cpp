// The resident memory of a text read: the facets the file really holds, not the facets its line
// count promises. It runs as a test executable of its own: the peak resident size belongs to the
// whole process, and under a sanitizer its shadow memory would count in it, so the sanitizer run
// leaves it out by its label.
#include "model/model_set.h"
#include "platform/recording_ui.h"
#include "tests/model/resident_memory.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace stl_fixtures;

namespace {

TEST(TextReadMemory, BlankLinesPromisingMillionsOfFacetsTakeNoMemoryForThem)
{
    // 20 MB of blank lines promise about 2,860,000 facets: 549 MB of arrays.
    const std::string blank_lines(20'000'000, '\n');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"plain text, read in parts", "solid blank\n" + blank_lines},
        {"UTF-8 text, read in one pass", "\xEF\xBB\xBFsolid blank\n" + blank_lines},
        {"lines of no facet, read in parts", "solid x\n" + [] {
             std::string lines;
             for (int i = 0; i < 10'000'000; ++i)
                 lines += "x\n";
             return lines;
         }()},
    };
    TempDir dir;
    for (const auto& c : cases) {
        RecordingUi ui;
        ModelSet store;
        store.ui = &ui;
        const std::u16string path = dir.write("blank.stl", c.bytes);
        reset_peak();
        const long resident_before = status_kib("VmRSS");
        EXPECT_FALSE(store.add_file(path)) << c.what;
        const long peak_extra_kib = status_kib("VmHWM") - resident_before;
        EXPECT_EQ(ui.messages, std::vector<std::u16string>{u"STLファイルの読み込みに失敗しました。"}) << c.what;
        // read buffers, the parts' counts and the threads' stacks
        EXPECT_LT(peak_extra_kib, 64 * 1024) << c.what;
    }
}

} // namespace
