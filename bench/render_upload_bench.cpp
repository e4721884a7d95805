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

// Uploads N facets (72 bytes each) into slot `stl`: a new buffer the first time, the same buffer after.
void BM_UploadFacets(benchmark::State& state)
{
    const XcbWindow& window = shared_window(kWidth, kHeight);
    if (!window.ok()) {
        state.SkipWithError("no X display");
        return;
    }
    CZemriView view;
    attach(view, window, kWidth, kHeight);
    view.vk_init2();
    view.vk_init_swapchain();
    view.vk_init_command_pool();
    const auto facets = static_cast<size_t>(state.range(0));
    const std::vector<float> vertices(facets * kFloatsPerFacetRecord, 1.0f);
    const VkDeviceSize bytes = vertices.size() * sizeof(float);
    for (auto _ : state) {
        view.prepare_vertex_buffer_upload_float(vertices.data(), bytes, 1, kUsageVertexStorage,
                                                view.vertex_buffers[VertexBufferSlot::stl]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    view.clear_all();
}
BENCHMARK(BM_UploadFacets)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Uploads N facets into slot `stl` emptied before each upload, as a model's first upload after a
// load is: a new buffer whose pages are written for the first time.
void BM_UploadFacetsNewBuffer(benchmark::State& state)
{
    const XcbWindow& window = shared_window(kWidth, kHeight);
    if (!window.ok()) {
        state.SkipWithError("no X display");
        return;
    }
    CZemriView view;
    attach(view, window, kWidth, kHeight);
    view.vk_init2();
    view.vk_init_swapchain();
    view.vk_init_command_pool();
    const auto facets = static_cast<size_t>(state.range(0));
    const std::vector<float> vertices(facets * kFloatsPerFacetRecord, 1.0f);
    const VkDeviceSize bytes = vertices.size() * sizeof(float);
    for (auto _ : state) {
        state.PauseTiming();
        view.release_vertex_buffer(VertexBufferSlot::stl);
        state.ResumeTiming();
        view.prepare_vertex_buffer_upload_float(vertices.data(), bytes, 1, kUsageVertexStorage,
                                                view.vertex_buffers[VertexBufferSlot::stl]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    view.clear_all();
}
BENCHMARK(BM_UploadFacetsNewBuffer)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
