// Navigation of the running program on lavapipe, with a generated closed sphere of 1,000,000 facets
// (run under xvfb-run):
// - one drag step of a left drag without its frame: the turn, the overlays' release, the section
//   facing, the re-recording of every image and the uniform update, on the user-interface thread;
// - the same step through the move handler with its frame submitted, and the frame itself until
//   the device has drawn it, measured apart;
// - the right-click re-centring without its frame: the depth read of one texel, the new view, the
//   re-recording and the uniforms; and the depth read alone;
// - the program left alone: the processor time of the whole process per second, and the frames
//   drawn meanwhile.
// Each measurement starts from a drawn frame, which takes long on a software device: the iteration
// counts are fixed. Usage: navigation_bench [Google Benchmark flags]
#include "app/zemri_app.h"
#include "tests/model/stl_fixtures.h"
#include "view/gesture.h"
#include "view/navigation_maths.h"
#include "view/zemri_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

CZemriApp* g_app = nullptr;

CZemriView& view() { return *g_app->view(); }

void wait_for_device() { vkDeviceWaitIdle(view().renderer.device); }

// Presents the view as it is and waits until the device has drawn it, so that a measurement starts
// with no frame in flight and a drawn depth image.
void settle()
{
    view().ReDraw();
    wait_for_device();
}

// Runs the event loop for a while as the program's own loop runs: it sleeps until an event comes.
void process_events_for(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A left drag step of (3, 1) pixels without its frame.
void BM_DragStepWithoutFrame(benchmark::State& state)
{
    CZemriView& v = view();
    for (auto _ : state) {
        state.PauseTiming();
        settle();
        state.ResumeTiming();
        v.nav.camera.view = mouse_drag_turn(3, 1, v.nav.window_width, v.nav.window_height, v.nav.view_radius) *
                            v.nav.camera.view;
        v.rebuild_view_overlays();
        v.refresh_axis_view_dir();
        v.draw_build_cmd_all();
        v.prepare_update_uniform_buffer();
    }
}
BENCHMARK(BM_DragStepWithoutFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same step through the move handler, whose refresh submits and presents the frame.
void BM_DragMoveWithFrameSubmitted(benchmark::State& state)
{
    CZemriView& v = view();
    const int32_t x = v.nav.window_width / 2;
    const int32_t y = v.nav.window_height / 2;
    v.OnLButtonDown(0, x, y);
    int32_t step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wait_for_device();
        state.ResumeTiming();
        ++step;
        v.OnMouseMove(0, x + 3 * step, y + step);
    }
    v.input = after_release(v.input);
}
BENCHMARK(BM_DragMoveWithFrameSubmitted)->Unit(benchmark::kMillisecond)->Iterations(30);

// The frame of a drag step, from its submission until the device has drawn it.
void BM_DragFrame(benchmark::State& state)
{
    for (auto _ : state) {
        view().ReDraw();
        wait_for_device();
    }
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A right click on the sphere re-centred, without its frame.
void BM_RecentreWithoutFrame(benchmark::State& state)
{
    CZemriView& v = view();
    const glm::mat4 start = v.nav.camera.view;
    const int32_t x = v.nav.window_width / 2 + 7;
    const int32_t y = v.nav.window_height / 2 - 5;
    for (auto _ : state) {
        state.PauseTiming();
        v.nav.camera.view = start;
        v.prepare_update_uniform_buffer();
        settle();
        state.ResumeTiming();
        float depth = 1.0f;
        v.glReadPixels_depth(x, y, v.nav.window_width, v.nav.window_height, &depth);
        benchmark::DoNotOptimize(depth);
        v.nav.camera.view = recentred_view(v.nav.camera.projection, v.nav.camera.view, x, y, depth,
                                           v.nav.window_width, v.nav.window_height, v.nav.view_radius);
        v.rebuild_view_overlays();
        v.draw_build_cmd_all();
        v.prepare_update_uniform_buffer();
    }
    v.nav.camera.view = start;
}
BENCHMARK(BM_RecentreWithoutFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void BM_DepthReadOfOneTexel(benchmark::State& state)
{
    CZemriView& v = view();
    settle();
    for (auto _ : state) {
        float depth = 1.0f;
        v.glReadPixels_depth(v.nav.window_width / 2, v.nav.window_height / 2, v.nav.window_width,
                             v.nav.window_height, &depth);
        benchmark::DoNotOptimize(depth);
    }
}
BENCHMARK(BM_DepthReadOfOneTexel)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

// One second of the event loop with nothing moving: the processor time of the whole process.
void BM_IdleSecond(benchmark::State& state)
{
    settle();
    process_events_for(500);
    const uint64_t frames = view().frames_presented;
    for (auto _ : state) {
        process_events_for(1000);
    }
    state.counters["frames"] = static_cast<double>(view().frames_presented - frames);
}
BENCHMARK(BM_IdleSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "navigation_bench needs a display: run it under xvfb-run\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    stl_fixtures::TempDir folder;
    const std::string config = folder.path() + "/config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("ZEMRI_NONINTERACTIVE", "1", 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::vector<float> sphere = stl_fixtures::sphere_facets(1000, 501, 50.0f);
    const std::u16string model = folder.write("sphere.stl", stl_fixtures::binary_stl_bytes(sphere));
    std::printf("model: closed sphere, %zu facets\n", stl_fixtures::facet_count(sphere));

    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CZemriApp app;
    g_app = &app;
    app.InitInstance({QStringLiteral("zemri"), QString::fromStdU16String(model)});
    QElapsedTimer timer;
    timer.start();
    while ((app.view()->frames_presented == 0 || app.view()->model_set.model_count == 0) && timer.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (app.view()->model_set.model_count == 0) {
        std::fprintf(stderr, "the model was not loaded\n");
        return 1;
    }
    process_events_for(1000);
    std::printf("window: %d x %d pixels\n", app.view()->nav.window_width, app.view()->nav.window_height);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return app.ExitInstance(0);
}
