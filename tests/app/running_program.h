// The program running on the test's virtual display, as a test fixture: started as after an
// earlier run (a remembered folder, so no sample model loads), with the validation layer on; it
// ends with the renderer torn down and no validation error reported.
#pragma once

#include "app/main_frame.h"
#include "app/profile.h"
#include "app/zemri_app.h"
#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class RunningProgram : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisationName, kApplicationName).clear();
        write_profile_string(kSettingsSection, kLastPathEntry, QString::fromStdString(dir_.path()));
    }

    void TearDown() override
    {
        if (app_ == nullptr)
            return;
        view().clear_all();
        EXPECT_EQ(view().renderer.debug_error_count, 0u) << "validation errors were reported";
        app_->ExitInstance(0);
        app_.reset();
    }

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

    bool wait_until(const std::function<bool()>& done, int timeout_ms = 20000)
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

    stl_fixtures::TempDir dir_;
    std::unique_ptr<CZemriApp> app_;
};
