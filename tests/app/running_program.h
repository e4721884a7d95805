// Helpers of the tests of the running program: waiting for what the event loop delivers (a
// condition, or the frame that presents a command's result), ending the program with its renderer
// torn down and no validation error reported, and a fixture that starts it as after an earlier run
// (a remembered folder, so no sample model loads).
#pragma once

#include "app/main_frame.h"
#include "app/profile.h"
#include "app/zemri_app.h"
#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"
#include "x_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Lets the event loop run until done() holds; false when timeout_ms passed first.
inline bool wait_until(const std::function<bool()>& done, int timeout_ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs a command as a click on its button does and waits for the frame that presents its result.
inline bool run_and_wait_for_frame(CMainFrame& frame, const CZemriView& view, int32_t id)
{
    const uint64_t frames = view.frames_presented;
    frame.run_command(id);
    return wait_until([&] { return view.frames_presented > frames; });
}

// Tears the renderer down (the validation layer reports any object left), checks that no validation
// error was reported, and ends the program; nothing when it was not started.
inline void end_program(std::unique_ptr<CZemriApp>& app)
{
    if (app == nullptr)
        return;
    app->view()->clear_all();
    EXPECT_EQ(app->view()->renderer.debug_error_count, 0u) << "validation errors were reported";
    app->ExitInstance(0);
    app.reset();
}

// The program on the test's virtual display, started by start() with the validation layer on.
class RunningProgram : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_X_DISPLAY();
        QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisationName, kApplicationName).clear();
        write_profile_string(kSettingsSection, kLastPathEntry, QString::fromStdString(dir_.path()));
    }

    void TearDown() override { end_program(app_); }

    // Starts the program with these command-line arguments and waits for its first frame.
    void start(const QStringList& arguments = {})
    {
        app_ = std::make_unique<CZemriApp>();
        ASSERT_TRUE(app_->InitInstance(QStringList{QStringLiteral("zemri")} + arguments));
        frame().resize(900, 700);
        ASSERT_TRUE(wait_until([&] { return view().frames_presented > 0; })) << "no frame was presented";
    }

    CZemriView& view() { return *app_->view(); }
    CMainFrame& frame() { return *app_->frame(); }

    stl_fixtures::TempDir dir_;
    std::unique_ptr<CZemriApp> app_;
};
