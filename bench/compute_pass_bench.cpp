// The draft and section compute passes on lavapipe, on spheres of 1,000,000 and 5,000,000 facets
// (the larger one beyond the device's storage range, so its passes run in chunks):
//   - the draft recompute as a draft command runs it (uniforms, descriptor sets, both passes,
//     re-recording);
//   - one step of a section drag (position, reference lines, the section pass, re-recording), and
//     the frame that presents it, measured apart;
//   - the section outline of a right click on the processor.
// Needs an X display: run under xvfb-run with VK_ICD_FILENAMES at lavapipe.
#include "bench/bench_view.h"
#include "tests/model/stl_fixtures.h"
#include "view/release_slot.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

// A sphere of the given facet count (1,000,000 or 5,000,000) as the store's one model.
std::vector<float> sphere_of(int64_t facets)
{
    return facets == 1'000'000 ? stl_fixtures::sphere_facets(1000, 501, 50.0f)
                               : stl_fixtures::sphere_facets(2500, 1001, 50.0f);
}

void load_store(ModelSet& m, std::vector<float> facets)
{
    m.model_count = 1;
    m.model_in_use[0] = 1;
    m.model_facet_count[0] = static_cast<int32_t>(facets.size() / kFloatsPerFacet);
    m.total_facet_count = m.model_facet_count[0];
    m.vertices.assign(facets.begin(), facets.end());
    m.compute_model_stats(0);
    m.update_boxes();
}

constexpr uint16_t kBenchWidth = 800;
constexpr uint16_t kBenchHeight = 600;

// A view on the shared window with the sphere loaded and everything built by the first paint, the
// draft colouring along Z and the XY section on; null, with the benchmark skipped, without a display.
std::unique_ptr<CZemriView> view_with_sphere(benchmark::State& state)
{
    const XcbWindow& window = shared_window(kBenchWidth, kBenchHeight);
    if (!window.ok()) {
        state.SkipWithError("no X display");
        return nullptr;
    }
    auto view = std::make_unique<CZemriView>();
    attach(*view, window, kBenchWidth, kBenchHeight);
    load_store(view->model_set, sphere_of(state.range(0)));
    view->draft.draft_axis = 3;
    view->section.section_plane = 1;
    view->section.section_position = 0.0f;
    view->first_paint();
    return view;
}

// Whether the last facet was coloured like the first facet of its ring: a chunked pass must reach
// the end of the model.
bool last_facet_coloured(CZemriView& view)
{
    const GpuBuffer& colours = view.vertex_buffers[VertexBufferSlot::stl_draft];
    void* mapped = nullptr;
    if (vkMapMemory(view.renderer.device, colours.memory, 0, VK_WHOLE_SIZE, 0, &mapped) != VK_SUCCESS) {
        return false;
    }
    float last[12];
    const size_t offset = (static_cast<size_t>(view.model_set.total_facet_count) - 1) * sizeof last;
    std::memcpy(last, static_cast<const uint8_t*>(mapped) + offset, sizeof last);
    vkUnmapMemory(view.renderer.device, colours.memory);
    return last[3] == 1.0f && last[7] == 1.0f && last[11] == 1.0f;
}

void BM_DraftRecompute(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state);
    if (view == nullptr) {
        return;
    }
    if (!last_facet_coloured(*view)) {
        state.SkipWithError("the last facet was not coloured");
    }
    for (auto _ : state) {
        view->draft.draft_inverse = view->draft.draft_inverse ? 0 : 1;
        view->clear_for_draft_compute();
        view->prepare_for_draft_compute();
    }
    state.counters["chunks"] = double((view->model_set.total_facet_count + view->compute_chunk_facets() - 1) /
                                      view->compute_chunk_facets());
    state.counters["images"] = view->renderer.swapchain_image_count;
    view->clear_all();
}
BENCHMARK(BM_DraftRecompute)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two draft passes alone, without the descriptor sets and the recording.
void BM_DraftPasses(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state);
    if (view == nullptr) {
        return;
    }
    for (auto _ : state) {
        view->run_draft_passes();
    }
    view->clear_all();
}
BENCHMARK(BM_DraftPasses)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One move of a section drag: the plane one step further (back and forth across the sphere), its
// reference lines, the section pass and the re-recording of every image.
void BM_SectionDragStep(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state);
    if (view == nullptr) {
        return;
    }
    view->draft.draft_axis = 0;
    float step = 0.5f;
    for (auto _ : state) {
        float position = view->section.section_position + step;
        if (position > 40.0f || position < -40.0f) {
            step = -step;
            position += 2 * step;
        }
        view->section.section_position = position;
        release_slot(*view, VertexBufferSlot::section_base_line);
        view->prepare_vertex_buffer_section_base_line_B();
        view->clear_for_section_compute();
        view->prepare_for_section_line_compute();
    }
    view->clear_all();
}
BENCHMARK(BM_SectionDragStep)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame that presents a section drag step, with the section on: the model pass with its
// clipped halves, the section lines and the overlays.
void BM_SectionFrame(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state);
    if (view == nullptr) {
        return;
    }
    view->draft.draft_axis = 0;
    view->clear_for_section_compute();
    view->prepare_for_section_line_compute();
    for (auto _ : state) {
        view->ReDraw();
    }
    // The last frame's work ends before the next benchmark starts.
    vkDeviceWaitIdle(view->renderer.device);
    view->clear_all();
}
BENCHMARK(BM_SectionFrame)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The right click's section outline on the processor: the store's segments and pick quads at the
// plane, and the pick surface uploaded from them.
void BM_SectionOutlineOfARightClick(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state);
    if (view == nullptr) {
        return;
    }
    for (auto _ : state) {
        view->recompute_section_picksurface();
    }
    state.counters["segments"] = view->model_set.section_segment_total;
    view->clear_all();
}
BENCHMARK(BM_SectionOutlineOfARightClick)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
