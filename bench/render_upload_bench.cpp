// The renderer on lavapipe: the first paint's bring-up (instance to uniform buffers, 50 graphics
// and 3 compute pipelines, three font textures) and the upload of a model's facets into its
// vertex-buffer slot. Needs an X display: run under xvfb-run with VK_ICD_FILENAMES at lavapipe.
#include "bench/bench_view.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr uint16_t kWidth = 800;
constexpr uint16_t kHeight = 600;
constexpr int kFloatsPerFacetRecord = 18;

void BM_BringUp(benchmark::State& state)
{
    const XcbWindow& window = shared_window(kWidth, kHeight);
    if (!window.ok()) {
        state.SkipWithError("no X display");
        return;
    }
    for (auto _ : state) {
        CZemriView view;
        attach(view, window, kWidth, kHeight);
        bring_up_renderer(view);
        view.clear_all();
    }
}
BENCHMARK(BM_BringUp)->Unit(benchmark::kMillisecond);

// A view on the shared window with the device and command pool an upload needs; false, with the
// benchmark skipped, without a display.
bool ready_for_uploads(benchmark::State& state, CZemriView& view)
{
    const XcbWindow& window = shared_window(kWidth, kHeight);
    if (!window.ok()) {
        state.SkipWithError("no X display");
        return false;
    }
    attach(view, window, kWidth, kHeight);
    view.vk_init2();
    view.vk_init_swapchain();
    view.vk_init_command_pool();
    return true;
}

// Uploads N facets (72 bytes each) into slot `stl`. new_buffer 0: a new buffer the first time, the
// same buffer after; 1: the slot emptied before each upload, as a model's first upload after a
// load is, a new buffer whose pages are written for the first time.
void BM_UploadFacets(benchmark::State& state)
{
    CZemriView view;
    if (!ready_for_uploads(state, view))
        return;
    const bool new_buffer = state.range(1) != 0;
    const std::vector<float> vertices(static_cast<size_t>(state.range(0)) * kFloatsPerFacetRecord, 1.0f);
    const VkDeviceSize bytes = vertices.size() * sizeof(float);
    for (auto _ : state) {
        if (new_buffer) {
            state.PauseTiming();
            view.release_vertex_buffer(VertexBufferSlot::stl);
            state.ResumeTiming();
        }
        view.prepare_vertex_buffer_upload_float(vertices.data(), bytes, 1, kUsageVertexStorage,
                                                view.vertex_buffers[VertexBufferSlot::stl]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    view.clear_all();
}
BENCHMARK(BM_UploadFacets)
    ->ArgNames({"facets", "new_buffer"})
    ->Args({10'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
