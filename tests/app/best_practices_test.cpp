// The running program with the validation layer's best-practices checks on, through start-up, a
// load, a fit, a clear and the exit: no buffer or image is still bound to memory that is freed.
// The layer's messages reach standard error through the program's debug messenger, which the test
// reads back from a file.
#include "app/main_frame.h"
#include "app/profile.h"
#include "app/ribbon_table.h"
#include "app/zemri_app.h"
#include "scripted_dialogs.h"
#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"
#include "x_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

// What the validation layer reports for memory freed while a buffer or image is bound to it.
constexpr const char* kFreedWhileBound = "still has a reference to mem obj";

// Sends standard error to a file while it lives.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(std::string path) : path_(std::move(path))
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path_.c_str(), "w");
        dup2(fileno(file), STDERR_FILENO);
        std::fclose(file);
    }
    ~StandardErrorCapture() { restore(); }

    // Restores standard error and gives what was written meanwhile.
    std::string text()
    {
        restore();
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    std::string path_;
    int saved_ = -1;
};

bool wait_until(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(BestPractices, NoBufferOrImageOutlivesItsMemory)
{
    REQUIRE_X_DISPLAY();
    stl_fixtures::TempDir dir;
    QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisationName, kApplicationName).clear();
    const std::u16string cube = dir.write("cube.stl", stl_fixtures::binary_stl_bytes(stl_fixtures::unit_cube_facets()));
    const std::u16string sphere = dir.write("sphere.stl", stl_fixtures::binary_stl_bytes(stl_fixtures::sphere_facets(40, 21)));
    setenv("VK_LAYER_ENABLES", "VK_VALIDATION_FEATURE_ENABLE_BEST_PRACTICES_EXT", 1);
    StandardErrorCapture capture(dir.file("stderr.txt"));
    {
        auto app = std::make_unique<CZemriApp>();
        ASSERT_TRUE(app->InitInstance(QStringList{QStringLiteral("zemri"), QString::fromStdU16String(cube)}));
        ScriptedDialogs dialogs;
        CMainFrame& frame = *app->frame();
        CZemriView& view = *app->view();
        frame.set_file_dialogs(&dialogs);
        frame.resize(900, 700);
        ASSERT_TRUE(wait_until([&] { return view.frames_presented > 0; })) << "no frame was presented";
        auto run_and_present = [&](int32_t id) {
            const uint64_t frames = view.frames_presented;
            frame.run_command(id);
            EXPECT_TRUE(wait_until([&] { return view.frames_presented > frames; })) << "command " << id;
        };
        dialogs.answers.push_back(sphere);
        run_and_present(ID_FILE_OPEN_STL);
        EXPECT_EQ(view.model_set.model_count, 2);
        run_and_present(ID_VIEW_FIT);
        run_and_present(ID_VIEW_CLEAR);
        EXPECT_EQ(view.model_set.model_count, 0);
        view.clear_all();
        EXPECT_EQ(view.renderer.debug_error_count, 0u) << "validation errors were reported";
        app->ExitInstance(0);
    }
    const std::string log = capture.text();
    unsetenv("VK_LAYER_ENABLES");
    EXPECT_NE(log.find("UNASSIGNED-BestPractices-"), std::string::npos) << "the best-practices checks were on";
    const size_t freed = log.find(kFreedWhileBound);
    EXPECT_EQ(freed, std::string::npos) << log.substr(freed == std::string::npos ? 0 : freed - std::min<size_t>(freed, 400), 600);
}

} // namespace
