// Reading a closed 1,000,000-facet sphere into the model store: binary, and text as plain, UTF-8
// and UTF-16LE files (about 245 MB as plain text). Each iteration loads the file into a new store
// (boxes, area, volume and pick colours included). Counters:
//   bytes_per_second   file bytes read per second
//   store_B_per_facet  bytes the store's arrays hold per facet after the read
//   peak_extra_MiB     peak resident memory during the read beyond the final store
// Files go to $TMPDIR (or /tmp); run on a page-cached file system to measure the reader, not the disk.
#include "model/model_set.h"
#include "tests/model/resident_memory.h"
#include "tests/model/stl_fixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace stl_fixtures;

namespace {

constexpr int kSlices = 1000;
constexpr int kStacks = 501; // 2 * 1000 * 500 = 1,000,000 facets

struct SphereFiles {
    TempDir dir;
    std::u16string binary, plain, utf8, utf16le;
    size_t binary_size = 0, plain_size = 0, utf8_size = 0, utf16le_size = 0;

    SphereFiles()
    {
        const std::vector<float> sphere = sphere_facets(kSlices, kStacks);
        const std::string bytes = binary_stl_bytes(sphere);
        binary_size = bytes.size();
        binary = dir.write("sphere.stl", bytes);
        const std::string text = text_stl(sphere, "sphere");
        plain_size = text.size();
        plain = dir.write("sphere-plain.stl", text);
        const std::string utf8_text = encode_text(text, Encoding::utf8_bom);
        utf8_size = utf8_text.size();
        utf8 = dir.write("sphere-utf8.stl", utf8_text);
        const std::string utf16_text = encode_text(text, Encoding::utf16le_bom);
        utf16le_size = utf16_text.size();
        utf16le = dir.write("sphere-utf16le.stl", utf16_text);
    }
};

const SphereFiles& files()
{
    static const SphereFiles sphere;
    return sphere;
}

size_t store_bytes(const ModelSet& store)
{
    return sizeof(float) * (store.vertices.capacity() + store.pick_colour_a.capacity() +
                            store.pick_colour_b.capacity() + store.section_pick_colour_a.capacity() +
                            store.section_pick_colour_b.capacity());
}

void read_file(benchmark::State& state, const std::u16string& path, size_t file_size)
{
    double peak_extra = 0.0;
    double per_facet = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ModelSet>();
        reset_peak();
        state.ResumeTiming();

        if (!store->add_file(path))
            state.SkipWithError("the file did not load");

        state.PauseTiming();
        // Measured against what stays resident after the read, not against the resident size
        // before it: memory a previous store gave back to the allocator may be used again.
        peak_extra = static_cast<double>(status_kib("VmHWM") - status_kib("VmRSS")) / 1024.0;
        per_facet = static_cast<double>(store_bytes(*store)) / store->total_facet_count;
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file_size));
    state.counters["store_B_per_facet"] = per_facet;
    state.counters["peak_extra_MiB"] = peak_extra;
}

// Loading again after clear reuses the arrays' capacity: no allocation, no page faults.
void read_file_after_clear(benchmark::State& state, const std::u16string& path, size_t file_size)
{
    ModelSet store;
    for (auto _ : state) {
        store.clear();
        if (!store.add_file(path))
            state.SkipWithError("the file did not load");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file_size));
}

void BM_read_binary(benchmark::State& state) { read_file(state, files().binary, files().binary_size); }
void BM_read_binary_after_clear(benchmark::State& state)
{
    read_file_after_clear(state, files().binary, files().binary_size);
}
void BM_read_text_plain(benchmark::State& state) { read_file(state, files().plain, files().plain_size); }
void BM_read_text_utf8(benchmark::State& state) { read_file(state, files().utf8, files().utf8_size); }
void BM_read_text_utf16le(benchmark::State& state) { read_file(state, files().utf16le, files().utf16le_size); }

} // namespace

BENCHMARK(BM_read_binary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_read_binary_after_clear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_read_text_plain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_read_text_utf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_read_text_utf16le)->Unit(benchmark::kMillisecond)->UseRealTime();
