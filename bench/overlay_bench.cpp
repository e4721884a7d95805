// The overlays' costs on lavapipe (run under xvfb-run with VK_ICD_FILENAMES at lavapipe):
// - the refresh a view change runs with 512 small models loaded and every model dimensioned: the
//   gizmo and origin letters and the dimension layout of 3 x 514 dimensions, arrays built and
//   uploaded (the slots released first, as the view's handlers do); and the same arrays built
//   without a device;
// - frames of a 1,000,000-facet model drawn alternately with the default overlays (gizmo, caption,
//   the selected model's box and dimensions, and the origin axes) and without any, each frame
//   waited for until the device is idle.
#include "bench/bench_view.h"
#include "overlays/axis_aids.h"
#include "overlays/dimension_layout.h"
#include "tests/model/stl_fixtures.h"
#include "view/release_slot.h"

#include <benchmark/benchmark.h>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kWidth = 1200;
constexpr uint16_t kHeight = 800;

// Brings the view up on the shared window, ready for rebuilds; without a display the benchmark is
// skipped and false returned.
bool bring_up_on_window(benchmark::State& state, CZemriView& view)
{
    const XcbWindow& window = shared_window(kWidth, kHeight);
    if (!window.ok()) {
        state.SkipWithError("no X display");
        return false;
    }
    attach(view, window, kWidth, kHeight);
    bring_up_renderer(view);
    view.vulkan_ready = 1;
    return true;
}

// 512 boxes of 12 facets on a grid of 32 x 16, each large enough on the screen for its dimensions
// to be drawn, their sizes varying so that the labels vary in length.
void load_small_models(CZemriView& view, const stl_fixtures::TempDir& dir)
{
    for (int i = 0; i < kMaxModels; ++i) {
        std::vector<float> facets = stl_fixtures::unit_cube_facets();
        const glm::vec3 size(12.0f + float(i % 7) * 3.1f, 10.0f + float(i % 5) * 4.3f, 12.0f + float(i % 3) * 8.0f);
        const glm::vec3 at(float(i % 32) * 40.0f, float(i / 32) * 40.0f, 0.0f);
        for (size_t f = 0; f < facets.size(); f += 6)
            for (int c = 0; c < 3; ++c)
                facets[f + size_t(c)] = facets[f + size_t(c)] * size[c] + at[c];
        const std::string name = "m" + std::to_string(i) + ".stl";
        view.model_set.add_file(dir.write(name, stl_fixtures::binary_stl_bytes(facets)));
    }
}

// Turns both cameras a little, as one step of a rotation does.
void turn(CZemriView& view, int step)
{
    const glm::mat4 r = glm::rotate(glm::mat4(1.0f), 0.01f * float(step % 100), glm::normalize(glm::vec3(1, 2, 0.5f)));
    view.nav.camera.view = r;
    view.nav.gizmo_camera.view = r;
}

// The 512 models loaded, each with its box and dimensions, the origin axes shown, the view fitted.
void show_dimensioned_models(CZemriView& view, const stl_fixtures::TempDir& dir)
{
    load_small_models(view, dir);
    view.display.show_origin = 1;
    view.display.bounding_mode = 3;
    view.dimension.dimension_selected = 0;
    view.dimension.dimension_each = 1;
    view.ReSize(1);
}

void BM_ViewChangeOverlayRefresh(benchmark::State& state)
{
    stl_fixtures::TempDir dir;
    CZemriView view;
    if (!bring_up_on_window(state, view))
        return;
    show_dimensioned_models(view, dir);
    int step = 0;
    for (auto _ : state) {
        turn(view, ++step);
        release_slot(view, VertexBufferSlot::coordinate_text);
        release_slot(view, VertexBufferSlot::origin_text);
        release_slot(view, VertexBufferSlot::dimension_line);
        view.prepare_vertex_buffer_coordinate_text();
        view.prepare_vertex_buffer_origin_text();
        view.prepare_vertex_buffer_dimension();
    }
    state.counters["models"] = view.model_set.model_count;
    state.counters["label_glyphs"] =
        double(view.vertex_buffers[VertexBufferSlot::dimension_text].capacity) / (kGlyphQuadFloats * sizeof(float));
    view.clear_all();
}
BENCHMARK(BM_ViewChangeOverlayRefresh)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The same arrays without a device: letters, label lengths and the layout of every model's box.
void BM_ViewChangeOverlayArrays(benchmark::State& state)
{
    stl_fixtures::TempDir dir;
    CZemriView view;
    if (!bring_up_on_window(state, view))
        return;
    show_dimensioned_models(view, dir);
    const float w = kWidth, h = kHeight;
    int step = 0;
    int most_drawn = 0;
    for (auto _ : state) {
        turn(view, ++step);
        benchmark::DoNotOptimize(gizmo_letters(view.nav.gizmo_camera, 30, view.font_times14.glyphs, w, h));
        benchmark::DoNotOptimize(origin_letters(view.nav.camera, view.display.origin_axis_length,
                                                view.font_times14.glyphs, w, h));
        fill_dimension_label_lengths(view.model_set, view.dimension.dimension_label_lengths);
        DimensionArrays arrays = make_dimension_arrays(view.dimension.dimension_label_lengths);
        project_dimension_boxes(view.model_set, view.dimension,
                                DimensionView{view.nav.camera, DimensionStyle{50.0f, w, h, view.font_arial15.glyphs}},
                                arrays);
        benchmark::DoNotOptimize(arrays.text.data());
        int count = 0;
        for (size_t j = 0; j < arrays.line.size(); j += kDimensionLineFloats)
            count += arrays.line[j] != 0.0f || arrays.line[j + 1] != 0.0f ? 1 : 0;
        most_drawn = std::max(most_drawn, count);
    }
    state.counters["most_dimensions_drawn"] = most_drawn;
    view.clear_all();
}
BENCHMARK(BM_ViewChangeOverlayArrays)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Sets the overlays of the defaults and the origin axes on, or every overlay off, and records the
// frame again.
void show_overlays(CZemriView& view, bool on)
{
    view.display.show_coordinate = on;
    view.display.show_origin = on;
    view.display.show_logo = on;
    view.display.bounding_mode = on ? 2 : 0;
    view.dimension.dimension_selected = on;
    view.draw_build_cmd_all();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Frames of a 1,000,000-facet sphere, each drawn to the end, alternately with the overlays and
// without, so that a busy machine slows both alike. The time per iteration is one frame of each;
// the counters give the median frame of each and the share the overlays add.
void BM_OverlayShareOfAFrame(benchmark::State& state)
{
    stl_fixtures::TempDir dir;
    CZemriView view;
    if (!bring_up_on_window(state, view))
        return;
    view.model_set.add_file(
        dir.write("sphere.stl", stl_fixtures::binary_stl_bytes(stl_fixtures::sphere_facets(1000, 501, 50.0f))));
    view.ReSize(1);
    std::vector<double> with, without;
    bool first_on = false;
    for (auto _ : state) {
        // Which goes first changes every time, so that neither always follows the other.
        first_on = !first_on;
        for (const bool on : {first_on, !first_on}) {
            show_overlays(view, on);
            const auto start = std::chrono::steady_clock::now();
            view.ReDraw();
            vkDeviceWaitIdle(view.renderer.device);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (on ? with : without).push_back(ms);
        }
    }
    const double plain = median(without);
    const double overlaid = median(with);
    state.counters["facets"] = view.model_set.total_facet_count;
    state.counters["frame_ms_without"] = plain;
    state.counters["frame_ms_with"] = overlaid;
    state.counters["overlay_percent"] = plain > 0.0 ? (overlaid - plain) / plain * 100.0 : 0.0;
    view.clear_all();
}
BENCHMARK(BM_OverlayShareOfAFrame)->Iterations(40)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
