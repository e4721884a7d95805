// The left click's picks on lavapipe, on a closed sphere of 1,000,000 facets in a 800 x 600 view
// (run under xvfb-run with VK_ICD_FILENAMES at lavapipe):
//   - one displayed frame of the sphere, from its submission until the device has drawn it: the
//     yardstick of the picks;
//   - the model pick's passes and reads: the file pass and the pixel under the cursor (a hit), and
//     a miss beside the sphere, which reads the cursor and its 24 neighbours;
//   - the draft pick's passes and reads: the file pass and the two facet passes, each with its pixel;
//   - the whole model pick and the whole draft pick as a click runs them, with the rebuild and the
//     frame that follow, until the device has drawn it;
//   - a measurement click that completes a radius at the sphere's pole: its three passes with the
//     window each reads; the rest of it (the pick resolved from the candidates, the result, its
//     row and the five marks built and uploaded); and the whole click as the release runs it, with
//     the resize and the frame that follow, until the device has drawn it.
// Every timing starts with no work in flight, after each pass and a frame were drawn once.
#include "app/measure_rows.h"
#include "bench/bench_view.h"
#include "render/pick_pass_groups.h"
#include "tests/model/stl_fixtures.h"
#include "view/left_click.h"
#include "view/measure_click.h"
#include "view/measure_result.h"
#include "view/pick_candidates.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr uint16_t kBenchWidth = 800;
constexpr uint16_t kBenchHeight = 600;

// The view on the shared window with the sphere loaded and drawn by the first paint; null, with
// the benchmark skipped, without a display.
std::unique_ptr<CZemriView> view_with_sphere(benchmark::State& state, int32_t draft_axis)
{
    const XcbWindow& window = shared_window(kBenchWidth, kBenchHeight);
    if (!window.ok()) {
        state.SkipWithError("no X display");
        return nullptr;
    }
    // Loaded from a file, as the program loads it: the reader also makes the facets' pick colours.
    static const stl_fixtures::TempDir folder;
    static const std::u16string sphere =
        folder.write("sphere.stl", stl_fixtures::binary_stl_bytes(stl_fixtures::sphere_facets(1000, 501, 50.0f)));
    auto view = std::make_unique<CZemriView>();
    attach(*view, window, kBenchWidth, kBenchHeight);
    if (!view->model_set.add_file(sphere)) {
        state.SkipWithError("the sphere was not loaded");
        return nullptr;
    }
    view->draft.draft_axis = draft_axis;
    view->first_paint();
    // The device compiles a pipeline's programs when it first draws with it: every pass and one
    // frame are drawn once before anything is timed.
    for (const PickPass pass : {PickPass::file, PickPass::facet_A, PickPass::facet_B}) {
        view->run_pick_pass(pass, PixelRegion{0, 0, kBenchWidth, kBenchHeight});
    }
    view->ReDraw();
    vkDeviceWaitIdle(view->renderer.device);
    state.counters["facets"] = double(view->model_set.total_facet_count);
    return view;
}

void wait_for_device(CZemriView& view) { vkDeviceWaitIdle(view.renderer.device); }

void BM_DisplayedFrame(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state, 0);
    if (view == nullptr) {
        return;
    }
    wait_for_device(*view);
    for (auto _ : state) {
        view->ReDraw();
        wait_for_device(*view);
    }
    view->clear_all();
}
BENCHMARK(BM_DisplayedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The file pass and the pixel at the sphere's middle.
void BM_ModelPickPassAndRead(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state, 0);
    if (view == nullptr) {
        return;
    }
    const int32_t x = kBenchWidth / 2;
    const int32_t y = kBenchHeight / 2;
    wait_for_device(*view);
    int32_t model = -1;
    for (auto _ : state) {
        view->run_pick_pass(PickPass::file, clipped_window(x, y, kModelSearchDistance, kBenchWidth, kBenchHeight));
        model = find_picked_model(x, y, kBenchWidth, kBenchHeight, view->model_set.model_count,
                                  [&](int32_t u, int32_t v) { return view->read_pick_pixel(u, v); });
    }
    if (model != 0) {
        state.SkipWithError("the sphere was not under the cursor");
    }
    view->clear_all();
}
BENCHMARK(BM_ModelPickPassAndRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A miss near the window's corner: the file pass and 25 single-pixel reads.
void BM_ModelPickMissWithSearch(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state, 0);
    if (view == nullptr) {
        return;
    }
    wait_for_device(*view);
    int32_t model = 0;
    for (auto _ : state) {
        view->run_pick_pass(PickPass::file, clipped_window(20, 20, kModelSearchDistance, kBenchWidth, kBenchHeight));
        model = find_picked_model(20, 20, kBenchWidth, kBenchHeight, view->model_set.model_count,
                                  [&](int32_t u, int32_t v) { return view->read_pick_pixel(u, v); });
    }
    if (model != -1) {
        state.SkipWithError("the corner was not empty");
    }
    view->clear_all();
}
BENCHMARK(BM_ModelPickMissWithSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The three passes of a draft pick with the pixel each reads, at the sphere's middle.
void BM_DraftPickPassesAndReads(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state, 3);
    if (view == nullptr) {
        return;
    }
    const int32_t x = kBenchWidth / 2;
    const int32_t y = kBenchHeight / 2;
    wait_for_device(*view);
    const PixelRegion release_point = clipped_window(x, y, 0, kBenchWidth, kBenchHeight);
    std::optional<DraftPickTarget> target;
    for (auto _ : state) {
        view->run_pick_pass(PickPass::file, release_point);
        const PickPixel file = view->read_pick_pixel(x, y);
        view->run_pick_pass(PickPass::facet_A, release_point);
        const PickPixel a = view->read_pick_pixel(x, y);
        view->run_pick_pass(PickPass::facet_B, release_point);
        const PickPixel b = view->read_pick_pixel(x, y);
        const ModelSet& m = view->model_set;
        target = draft_pick_target(file, a, b, m.model_count,
                                   std::span<const int32_t>(m.model_facet_count.data(), m.model_facet_count.size()));
    }
    if (!target) {
        state.SkipWithError("no facet under the cursor");
    }
    view->clear_all();
}
BENCHMARK(BM_DraftPickPassesAndReads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The model pick as a click runs it: passes, reads, the selection's boxes and dimensions, the
// resize keeping the zoom and the frame, until the device has drawn it.
void BM_ModelPickWhole(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state, 0);
    if (view == nullptr) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        wait_for_device(*view);
        state.ResumeTiming();
        view->pick_model(kBenchWidth / 2, kBenchHeight / 2);
        wait_for_device(*view);
    }
    view->clear_all();
}
BENCHMARK(BM_ModelPickWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The draft pick as a click runs it: passes, reads, the angle, the resize and the frame with the
// outline, until the device has drawn it.
void BM_DraftPickWhole(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state, 3);
    if (view == nullptr) {
        return;
    }
    bool picked = false;
    for (auto _ : state) {
        state.PauseTiming();
        wait_for_device(*view);
        state.ResumeTiming();
        picked = view->pick_draft_facet(kBenchWidth / 2, kBenchHeight / 2);
        wait_for_device(*view);
    }
    if (!picked) {
        state.SkipWithError("no facet under the cursor");
    }
    view->clear_all();
}
BENCHMARK(BM_DraftPickWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A radius measurement with two points picked on the equator; the click at the sphere's middle,
// over its pole, snaps to the pole and completes it.
MeasureState radius_before_third_point()
{
    MeasureState measure;
    measure.measure_mode = 5;
    measure.measure_step = 2;
    measure.picks[0] = glm::dvec4(50, 0, 0, 1);
    measure.picks[1] = glm::dvec4(0, 50, 0, 1);
    measure.pick_kind[0] = measure.pick_kind[1] = pick_facet;
    return measure;
}

constexpr int32_t kPoleX = kBenchWidth / 2;
constexpr int32_t kPoleY = kBenchHeight / 2;

// The window of colour ids a picking pass drew around the pole.
PickWindow pass_window(CZemriView& view, PickPass pass)
{
    PickWindow pixels;
    view.run_pick_pass(pass, clipped_window(kPoleX, kPoleY, kPickWindowHalf, kBenchWidth, kBenchHeight));
    view.glReadPixels_color_B(kPoleX, kPoleY, kBenchWidth, kBenchHeight, &pixels);
    return pixels;
}

MeasureScene scene_of(const CZemriView& view)
{
    return MeasureScene{view.model_set,           view.nav.camera,          view.nav.window_width,
                        view.nav.window_height,   view.display.bounding_mode, view.section.section_plane,
                        view.section.section_position};
}

// The file pass and the two facet passes of a measurement click, each with the window it reads.
void BM_MeasurePassesAndReads(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state, 0);
    if (view == nullptr) {
        return;
    }
    wait_for_device(*view);
    int32_t count = 0;
    for (auto _ : state) {
        std::array<PickCandidate, kMaxPickCandidates> candidates;
        count = collect_pick_candidates(pass_window(*view, PickPass::file), view->model_set.model_count, candidates);
        benchmark::DoNotOptimize(pass_window(*view, PickPass::facet_A));
        benchmark::DoNotOptimize(pass_window(*view, PickPass::facet_B));
    }
    if (count != kMaxPickCandidates) {
        state.SkipWithError("the sphere was not under the cursor");
    }
    view->clear_all();
}
BENCHMARK(BM_MeasurePassesAndReads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The rest of the click, from the candidates read back to the marks in their slots: the pick
// resolved, the result computed, its row written and the five marks released and uploaded.
void BM_MeasureClickRest(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state, 0);
    if (view == nullptr) {
        return;
    }
    std::array<PickCandidate, kMaxPickCandidates> candidates;
    const int32_t count =
        collect_pick_candidates(pass_window(*view, PickPass::file), view->model_set.model_count, candidates);
    const PickWindow pass_a = pass_window(*view, PickPass::facet_A);
    const PickWindow pass_b = pass_window(*view, PickPass::facet_B);
    const std::span<PickCandidate> found(candidates.data(), static_cast<size_t>(count));
    for (PickCandidate& candidate : found) {
        const PickOffset offset{candidate.dx, candidate.dy};
        assign_candidate_facet(candidate, window_pixel(pass_a, offset), window_pixel(pass_b, offset));
    }
    const glm::vec2 release(static_cast<float>(kPoleX), static_cast<float>(kPoleY));
    wait_for_device(*view);
    size_t row_length = 0;
    for (auto _ : state) {
        view->measure = radius_before_third_point();
        resolve_measure_click(view->measure, view->result, scene_of(*view), release, found);
        view->compute_measure_result();
        row_length = measurement_result_row(view->measure, view->result, view->history).size();
        view->rebuild_measure_marks();
    }
    if (view->measure.measure_step != 3 || row_length == 0 ||
        view->vertex_buffers[VertexBufferSlot::measure_circle].empty()) {
        state.SkipWithError("the click did not complete the radius and draw its circle");
    }
    view->clear_all();
}
BENCHMARK(BM_MeasureClickRest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The measurement click as the release runs it: passes, reads, pick, result, marks, the resize
// keeping the zoom and the frame, until the device has drawn it.
void BM_MeasureClickWhole(benchmark::State& state)
{
    const std::unique_ptr<CZemriView> view = view_with_sphere(state, 0);
    if (view == nullptr) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        view->measure = radius_before_third_point();
        wait_for_device(*view);
        state.ResumeTiming();
        view->measurement_click(kPoleX, kPoleY);
        wait_for_device(*view);
    }
    if (view->measure.measure_step != 3) {
        state.SkipWithError("the click did not complete the radius");
    }
    view->clear_all();
}
BENCHMARK(BM_MeasureClickWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
