// Start-up and view rebuild times of the program on lavapipe, with a generated closed sphere of
// 1,000,000 facets (run under xvfb-run):
// - from process start to the main window drawn (the empty view with it, before the model loads)
//   and to the end of the first paint (the model named on the command line loaded and drawn): the
//   program beside this benchmark is started several times and the times until it marks each are
//   taken;
// - view-only rebuilds in this process: a fit (ReSize 1) and a window resize (ReSize 0), each timed
//   alone, and the frame that follows them.
// Usage: startup_bench [runs]
#include "app/main_frame.h"
#include "app/profile.h"
#include "app/view_window.h"
#include "app/zemri_app.h"
#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Milliseconds from process start to the main window drawn and to the first paint's end; < 0 when
// not reached.
struct StartTimes {
    double window_drawn = -1.0;
    double first_paint_done = -1.0;
};

// Starts the program with the model and times its two marks.
StartTimes time_start(const std::string& program, const std::string& model, const std::string& folder, int run)
{
    const std::string window_mark = folder + "/window-drawn-" + std::to_string(run);
    const std::string frame_mark = folder + "/first-frame-" + std::to_string(run);
    const std::string config = folder + "/config-" + std::to_string(run);
    ::mkdir(config.c_str(), 0700);
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(kWindowDrawnMarkVariable, window_mark.c_str(), 1);
        ::setenv(kFirstFrameMarkVariable, frame_mark.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("ZEMRI_NONINTERACTIVE", "1", 1);
        ::unsetenv(kValidationVariable);
        ::execl(program.c_str(), program.c_str(), model.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    StartTimes times;
    while (milliseconds(Clock::now() - start) < 60000.0) {
        if (times.window_drawn < 0.0 && exists(window_mark)) {
            times.window_drawn = milliseconds(Clock::now() - start);
        }
        if (exists(frame_mark)) {
            times.first_paint_done = milliseconds(Clock::now() - start);
            break;
        }
        if (::waitpid(child, nullptr, WNOHANG) == child) {
            return StartTimes{};
        }
        ::usleep(500);
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return times;
}

bool wait_for_frame(CZemriView& view, uint64_t frames)
{
    QElapsedTimer timer;
    timer.start();
    while (view.frames_presented <= frames && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return view.frames_presented > frames;
}

void print_figures(const char* what, std::vector<double> times)
{
    if (times.empty()) {
        std::printf("%-44s failed\n", what);
        return;
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s min %8.1f ms   median %8.1f ms   max %8.1f ms   (%zu runs)\n", what, times.front(),
                times[times.size() / 2], times.back(), times.size());
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "startup_bench needs a display: run it under xvfb-run\n");
        return 1;
    }
    stl_fixtures::TempDir folder;
    const std::vector<float> sphere = stl_fixtures::sphere_facets(1000, 501, 50.0f);
    const std::u16string model = folder.write("sphere.stl", stl_fixtures::binary_stl_bytes(sphere));
    const std::string model_path = folder.file("sphere.stl");
    std::printf("model: closed sphere, %zu facets\n", stl_fixtures::facet_count(sphere));

    // From process start to the window and to the model drawn, in a program of its own each time.
    std::string program(argv[0]);
    program = program.substr(0, program.find_last_of('/') + 1) + "zemri";
    std::vector<double> window_times;
    std::vector<double> paint_times;
    for (int run = 0; run < runs; ++run) {
        const StartTimes times = time_start(program, model_path, folder.path(), run);
        if (times.window_drawn >= 0.0) {
            window_times.push_back(times.window_drawn);
        }
        if (times.first_paint_done >= 0.0) {
            paint_times.push_back(times.first_paint_done);
        }
    }
    print_figures("process start to main window drawn", window_times);
    print_figures("process start to model drawn", paint_times);

    // View-only rebuilds, in this process.
    const std::string config = folder.path() + "/config-view";
    ::mkdir(config.c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("ZEMRI_NONINTERACTIVE", "1", 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CZemriApp app;
    app.InitInstance({QStringLiteral("zemri"), QString::fromStdU16String(model)});
    CZemriView& view = *app.view();
    if (!wait_for_frame(view, 0)) {
        std::fprintf(stderr, "no first frame\n");
        return 1;
    }
    // Each rebuild is timed alone, then the frame that shows it (until the device has drawn it).
    std::vector<double> fit_times;
    std::vector<double> resize_times;
    std::vector<double> frame_times;
    const int32_t width = view.nav.window_width;
    const int32_t height = view.nav.window_height;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        view.ReSize(1);
        fit_times.push_back(milliseconds(Clock::now() - start));

        // A new window size, as the paint after a resize sees it.
        view.nav.window_width = width - 2 + (run % 2) * 2;
        start = Clock::now();
        view.ReSize(0);
        resize_times.push_back(milliseconds(Clock::now() - start));

        const uint64_t frames = view.frames_presented;
        start = Clock::now();
        view.ReDraw();
        vkQueueWaitIdle(view.renderer.graphics_queue);
        frame_times.push_back(milliseconds(Clock::now() - start));
        if (view.frames_presented <= frames) {
            std::fprintf(stderr, "no frame after a rebuild\n");
        }
    }
    view.OnPaint(width, height);
    print_figures("fit rebuild: ReSize(1)", fit_times);
    print_figures("window resize rebuild: ReSize(0)", resize_times);
    print_figures("one frame of 1,000,000 facets", frame_times);
    app.ExitInstance(0);
    return 0;
}
