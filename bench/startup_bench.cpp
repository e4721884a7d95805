// Start-up and view rebuild times of the program on lavapipe, with generated closed spheres of
// 1,000,000 and 100,000 facets in binary STL (run under xvfb-run):
// - from process start to the main window drawn (the empty view with it, before the model loads)
//   and to the end of the first paint (the model named on the command line loaded and drawn): the
//   program beside this benchmark is started several times and the times until it marks each are
//   taken, with its peak resident memory at the second mark;
// - beside it, in turn with each run, f3d loading the same file and writing its first rendered
//   frame to a PNG file (`f3d --output`), timed from its start to its end, with its peak resident
//   memory; skipped when f3d is not installed;
// - view-only rebuilds in this process (1,000,000 facets): a fit (ReSize 1) and a window resize
//   (ReSize 0), each timed alone, and the frame that follows them.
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

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// Milliseconds from process start to the main window drawn and to the first paint's end, and the
// peak resident memory then; < 0 when not reached.
struct StartTimes {
    double window_drawn = -1.0;
    double first_paint_done = -1.0;
    double peak_mib = -1.0;
};

// The peak resident memory of a process so far, in MiB; < 0 when it cannot be read.
double peak_resident_mib(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return -1.0;
}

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
            times.peak_mib = peak_resident_mib(child);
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

// The f3d program on the search path; empty when it is not installed.
std::string find_f3d()
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t begin = 0;
    while (begin <= folders.size()) {
        const size_t end = std::min(folders.find(':', begin), folders.size());
        const std::string candidate = folders.substr(begin, end - begin) + "/f3d";
        if (end > begin && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        begin = end + 1;
    }
    return {};
}

// Milliseconds from f3d's start to its end after it wrote the model's first frame to a PNG file,
// and its peak resident memory; < 0 when it failed.
struct F3dTimes {
    double done = -1.0;
    double peak_mib = -1.0;
};

F3dTimes time_f3d(const std::string& f3d, const std::string& model, const std::string& folder, int run)
{
    const std::string output = "--output=" + folder + "/f3d-" + std::to_string(run) + ".png";
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(f3d.c_str(), f3d.c_str(), output.c_str(), model.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return {milliseconds(Clock::now() - start), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

// The program and f3d started in turn on one model, each `runs` times; prints both and the ratio.
void compare_starts(const std::string& program, const std::string& f3d, const std::string& model,
                    const std::string& folder, const char* name, int runs)
{
    std::vector<double> window_times;
    std::vector<double> paint_times;
    std::vector<double> peaks;
    std::vector<double> f3d_times;
    std::vector<double> f3d_peaks;
    // Every start gets marks of its own.
    static int starts = 0;
    for (int run = 0; run < runs; ++run) {
        const StartTimes times = time_start(program, model, folder, starts++);
        if (times.window_drawn >= 0.0) {
            window_times.push_back(times.window_drawn);
        }
        if (times.first_paint_done >= 0.0) {
            paint_times.push_back(times.first_paint_done);
            peaks.push_back(times.peak_mib);
        }
        if (!f3d.empty()) {
            const F3dTimes other = time_f3d(f3d, model, folder, starts);
            if (other.done >= 0.0) {
                f3d_times.push_back(other.done);
                f3d_peaks.push_back(other.peak_mib);
            }
        }
    }
    std::printf("%s\n", name);
    print_figures("  process start to main window drawn", window_times);
    print_figures("  process start to model drawn", paint_times);
    std::printf("  %-42s median %8.1f MiB\n", "peak resident memory at the model drawn", median(peaks));
    if (f3d.empty()) {
        std::printf("  f3d is not installed: the comparison is skipped\n");
        return;
    }
    print_figures("  f3d start to its first frame written", f3d_times);
    std::printf("  %-42s median %8.1f MiB\n", "f3d peak resident memory", median(f3d_peaks));
    if (!paint_times.empty() && !f3d_times.empty()) {
        std::printf("  %-42s %.2f (medians)\n", "ratio of start-up times, program / f3d",
                    median(paint_times) / median(f3d_times));
    }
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
    const std::vector<float> small_sphere = stl_fixtures::sphere_facets(100, 501, 50.0f);
    folder.write("small-sphere.stl", stl_fixtures::binary_stl_bytes(small_sphere));
    const std::string small_model_path = folder.file("small-sphere.stl");

    // From process start to the window and to the model drawn, in a program of its own each time,
    // and f3d in turn with it.
    std::string program(argv[0]);
    program = program.substr(0, program.find_last_of('/') + 1) + "zemri";
    const std::string f3d = find_f3d();
    char name[96];
    std::snprintf(name, sizeof name, "closed sphere, %zu facets (binary STL)", stl_fixtures::facet_count(sphere));
    compare_starts(program, f3d, model_path, folder.path(), name, runs);
    std::snprintf(name, sizeof name, "closed sphere, %zu facets (binary STL)", stl_fixtures::facet_count(small_sphere));
    compare_starts(program, f3d, small_model_path, folder.path(), name, runs);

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
    std::printf("view-only rebuilds, 1,000,000 facets\n");
    print_figures("  fit rebuild: ReSize(1)", fit_times);
    print_figures("  window resize rebuild: ReSize(0)", resize_times);
    print_figures("  one frame of 1,000,000 facets", frame_times);
    app.ExitInstance(0);
    return 0;
}
