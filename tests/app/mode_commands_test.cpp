// The measure, draft, back-face and mouse-direction commands on a frame whose view is recorded:
// the output pane's tab they bring to the front, what they ask of the view, their check marks,
// and the mouse directions stored at once in the profile.
#include "app/main_frame.h"
#include "app/profile.h"
#include "app/ribbon_bar.h"
#include "app/ribbon_table.h"
#include "recording_view_actions.h"

#include <QAction>
#include <QSettings>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

class ModeCommands : public testing::Test {
protected:
    ModeCommands()
    {
        frame.view_actions = &actions;
        frame.set_command_settings_source([this] { return actions.view_settings; });
    }

    Calls run(int32_t id)
    {
        actions.calls.clear();
        frame.run_command(id);
        return actions.calls;
    }
    int active_tab() const { return frame.output_pane->tabs->currentIndex(); }
    bool checked(int32_t id) const { return frame.ribbon_bar->action(id)->isChecked(); }
    // A value of the settings file as a fresh reader of it sees it, by its key ("Section/Name").
    QVariant stored(const char* key) const
    {
        QSettings file(QSettings::IniFormat, QSettings::UserScope, kOrganisationName, kApplicationName);
        return file.value(QString::fromLatin1(key));
    }

    RecordingViewActions actions;
    CMainFrame frame;
};

TEST_F(ModeCommands, AMeasurementSwitchesTheDraftColouringOffAndShowsTheResultsTab)
{
    actions.view_settings.draft_axis = 3;
    frame.update_command_ui();
    EXPECT_TRUE(checked(ID_DRAFT_Z));
    EXPECT_EQ(active_tab(), 0);

    EXPECT_EQ(run(ID_MEASURE_RADIUS), Calls{"resize"});
    EXPECT_EQ(actions.view_settings.measure_mode, 5);
    EXPECT_EQ(actions.view_settings.measure_step, 0);
    EXPECT_EQ(actions.view_settings.draft_axis, 0);
    EXPECT_EQ(active_tab(), 1);
    EXPECT_TRUE(checked(ID_MEASURE_RADIUS));
    EXPECT_FALSE(checked(ID_DRAFT_Z));

    // The running mode's button ends it and brings the model information back.
    EXPECT_EQ(run(ID_MEASURE_RADIUS), Calls{"resize"});
    EXPECT_EQ(actions.view_settings.measure_mode, 0);
    EXPECT_EQ(active_tab(), 0);
    EXPECT_FALSE(checked(ID_MEASURE_RADIUS));
}

TEST_F(ModeCommands, ADraftAxisEndsARunningMeasurement)
{
    run(ID_MEASURE_DISTANCE_A);
    actions.view_settings.measure_step = 1;
    ASSERT_EQ(active_tab(), 1);

    EXPECT_EQ(run(ID_DRAFT_Y), Calls{"draft and resize"});
    EXPECT_EQ(actions.view_settings.draft_axis, 2);
    EXPECT_EQ(actions.view_settings.measure_mode, 0);
    EXPECT_EQ(actions.view_settings.measure_step, 0);
    EXPECT_EQ(active_tab(), 0);
    EXPECT_TRUE(checked(ID_DRAFT_Y));

    // The direction is recomputed without a resize and leaves the tab alone.
    frame.output_pane->tabs->setCurrentIndex(2);
    EXPECT_EQ(run(ID_DRAFT_INVERSE), Calls{"draft"});
    EXPECT_TRUE(checked(ID_DRAFT_INVERSE));
    EXPECT_EQ(active_tab(), 2);
    EXPECT_EQ(run(ID_DRAFT_Y), Calls{"draft and resize"});
    EXPECT_EQ(actions.view_settings.draft_axis, 0);
}

TEST_F(ModeCommands, BackFacesAreRecordedAgain)
{
    EXPECT_EQ(run(ID_SETTING_BACKFACE_RED), Calls{"rerecord"});
    EXPECT_EQ(actions.view_settings.backface_mode, 2);
    EXPECT_TRUE(checked(ID_SETTING_BACKFACE_RED));
    EXPECT_FALSE(checked(ID_SETTING_BACKFACE_HIDDEN));
}

TEST_F(ModeCommands, MouseDirectionsAreStoredAtOnceAndRedrawNothing)
{
    // The names are those of the settings file that earlier runs wrote.
    EXPECT_EQ(run(ID_SETTING_MOUSE_WHEEL_B), Calls{"none"});
    EXPECT_EQ(actions.view_settings.wheel_inverse, 1);
    EXPECT_EQ(stored("Settings/MouseWheelInverse").toInt(), 1);
    EXPECT_FALSE(stored("Settings/MouseMiddleInverse").isValid());
    EXPECT_TRUE(checked(ID_SETTING_MOUSE_WHEEL_B));
    EXPECT_FALSE(checked(ID_SETTING_MOUSE_WHEEL_A));

    EXPECT_EQ(run(ID_SETTING_MOUSE_CENTER_B), Calls{"none"});
    EXPECT_EQ(stored("Settings/MouseMiddleInverse").toInt(), 1);
    EXPECT_TRUE(checked(ID_SETTING_MOUSE_CENTER_B));

    run(ID_SETTING_MOUSE_WHEEL_A);
    run(ID_SETTING_MOUSE_CENTER_A);
    EXPECT_EQ(stored("Settings/MouseWheelInverse").toInt(), 0);
    EXPECT_EQ(stored("Settings/MouseMiddleInverse").toInt(), 0);
    EXPECT_TRUE(stored("Settings/MouseWheelInverse").isValid());
}

} // namespace
