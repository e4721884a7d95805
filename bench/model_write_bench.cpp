// Writing speed of the three model writers on a closed 1,000,000-facet sphere, reported as
// bytes of output per second, to a file in a temporary folder: a new file (overwrite:0) or an
// existing one truncated and written again (overwrite:1; ext4 then starts writeback at the close).
#include "model/model_set.h"

#include "tests/model/model_placement.h"
#include "tests/model/stl_fixtures.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSlices = 1000;
constexpr int kStacks = 501; // 2 * 1000 * 500 = 1,000,000 facets
constexpr int64_t kWriteTime = 1730419199;

ModelSet& sphere_store()
{
    static ModelSet* store = [] {
        auto* s = new ModelSet;
        model_placement::place_model(*s, stl_fixtures::sphere_facets(kSlices, kStacks));
        return s;
    }();
    return *store;
}

template <typename Write>
void run_writer(benchmark::State& state, Write write)
{
    ModelSet& store = sphere_store();
    stl_fixtures::TempDir dir;
    const std::string narrow = dir.file("out");
    const std::u16string path = dir.wide_file("out");
    int64_t bytes = 0;
    const bool overwrite = state.range(0) != 0;
    for (auto _ : state) {
        if (!overwrite) {
            state.PauseTiming();
            ::unlink(narrow.c_str());
            state.ResumeTiming();
        }
        if (!write(store, path)) {
            state.SkipWithError("write failed");
            break;
        }
        struct stat status{};
        if (::stat(narrow.c_str(), &status) == 0) {
            bytes = status.st_size;
        }
    }
    state.counters["facets"] = store.model_facet_count[store.selected_model];
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void text_stl_write(benchmark::State& state)
{
    run_writer(state, [](ModelSet& store, const std::u16string& path) { return store.write_stl_ascii(path); });
}

void binary_stl_write(benchmark::State& state)
{
    run_writer(state, [](ModelSet& store, const std::u16string& path) { return store.write_stl_binary(path); });
}

void iges_write(benchmark::State& state)
{
    run_writer(state, [](ModelSet& store, const std::u16string& path) {
        return store.write_iges(path, u"sphere.igs", kWriteTime);
    });
}

} // namespace

BENCHMARK(text_stl_write)->ArgName("overwrite")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(binary_stl_write)->ArgName("overwrite")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(iges_write)->ArgName("overwrite")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
