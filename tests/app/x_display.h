// The guard of the tests that need an X display. Without one such a test is skipped, except under
// CI (the variable CI set), where it fails: a run that had no display must not look green.
#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

inline bool on_x_display() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

inline bool running_under_ci()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && ci[0] != '\0';
}

// Ends the test (or the fixture's SetUp) unless it runs on an X display.
#define REQUIRE_X_DISPLAY()                                                                     \
    do {                                                                                        \
        if (!on_x_display()) {                                                                  \
            if (running_under_ci())                                                             \
                GTEST_FAIL() << "needs an X display, and under CI a test without one fails";    \
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";                          \
        }                                                                                       \
    } while (false)
