/*
 * Checks that RecordingUi keeps the count text and each position a progress sink reports, and
 * marks the record closed once the sink leaves its scope.
 */
#include "platform/recording_ui.h"

#include <gtest/gtest.h>

TEST(RecordingUi, RecordsProgressPositionsAndClosesWithTheSink)
{
    RecordingUi ui;
    {
        auto sink = ui.begin_progress(ProgressKind::save, u"100,001");
        sink->set_position(0);
        sink->set_position(50);
        ASSERT_EQ(ui.progress.size(), 1u);
        EXPECT_FALSE(ui.progress[0].closed);
    }
    EXPECT_TRUE(ui.progress[0].closed);
    EXPECT_EQ(ui.progress[0].positions, (std::vector<int>{0, 50}));
    EXPECT_EQ(ui.progress[0].count_text, u"100,001");
}
