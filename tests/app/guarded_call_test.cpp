/*
 * Checks that run_guarded runs the work and returns whether it completed. A throw of any kind (a
 * standard exception, bad_alloc or a plain int) gives the UI exactly one kCommandFailedMessage and
 * writes to stderr after the name passed in. A normal return leaves both the UI and stderr empty.
 */
#include "app/guarded_call.h"
#include "platform/recording_ui.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(GuardedCall, AFailureBecomesOneMessageAndTheCallerGoesOn)
{
    struct Case {
        const char* what;
        std::function<void()> work;
        bool completes;
    } const cases[] = {
        {"completes", [] {}, true},
        {"standard exception", [] { throw std::runtime_error("disk gone"); }, false},
        {"allocation failure", [] { throw std::bad_alloc(); }, false},
        {"anything else", [] { throw 42; }, false},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run_guarded(ui, "OnTest", c.work), c.completes) << c.what;
        const std::string written = ::testing::internal::GetCapturedStderr();
        if (c.completes) {
            EXPECT_TRUE(ui.messages.empty()) << c.what;
            EXPECT_TRUE(written.empty()) << c.what;
        } else {
            ASSERT_EQ(ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(ui.messages[0], kCommandFailedMessage);
            // rfind from position 0 matches only at the start, so this asks that stderr begins
            // with "OnTest: ".
            EXPECT_EQ(written.rfind("OnTest: ", 0), 0u) << written;
        }
    }
}

} // namespace
