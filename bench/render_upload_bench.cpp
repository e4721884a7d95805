// The renderer on lavapipe: the first paint's bring-up (instance to uniform buffers, 50 graphics
// and 3 compute pipelines, three font textures) and the upload of a model's facets into its
// vertex-buffer slot. Needs an X display: run under xvfb-run with VK_ICD_FILENAMES at lavapipe.
#include "bench/view_on_window.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kFloatsPerFacetRecord = 18;

void bring_up(CZemriView& view)
{
    view.vk_init2();
    view.vk_init_swapchain();
    view.vk_init_swapchain2();
    view.vk_init_command_pool();
    view.vk_init_shader();
    view.vk_init_descriptor_set_layout();
    view.vk_init_pipeline_layout();
    view.vk_init_render_pass();
    view.vk_init_pipelines();
    view.vk_init_fix_resources();
    view.vk_init_uniform_buffer();
    view.vk_init_uniform_buffer_coordinate();
}

void BM_BringUp(benchmark::State& state)
{
    const XcbWindow& window = shared_window();
    if (!window.ok()) {
        state.SkipWithError("no X display");
        return;
    }
    for (auto _ : state) {
        CZemriView view;
        attach(view, window);
        bring_up(view);
        view.clear_all();
    }
}
BENCHMARK(BM_BringUp)->Unit(benchmark::kMillisecond);

// Uploads N facets (72 bytes each) into slot `stl`: a new buffer the first time, the same buffer after.
void BM_UploadFacets(benchmark::State& state)
{
    const XcbWindow& window = shared_window();
    if (!window.ok()) {
        state.SkipWithError("no X display");
        return;
    }
    CZemriView view;
    attach(view, window);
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

} // namespace
