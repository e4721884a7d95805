// The section commands on a frame without a view: what they write into the view's section settings,
// what they show in the position box, and what they ask of the view (recorded).
#include "app/main_frame.h"
#include "app/ribbon_bar.h"
#include "app/ribbon_table.h"
#include "model/model_set.h"
#include "platform/recording_ui.h"
#include "recording_view_actions.h"
#include "view/view_settings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;
// What a plane command asks of the view, in this order: redraw the reference lines, then compute
// the section again.
const Calls kBoth = {"reference lines", "section"};

class SectionCommands : public testing::Test {
protected:
    // The frame is given the addresses of the fixture's members; frame is declared last, so it is
    // destroyed before everything it points at.
    SectionCommands()
    {
        models.ui = &ui;
        frame.model_set = &models;
        frame.section_settings = &section;
        frame.view_actions = &actions;
    }

    // Models spanning x -4..6, y -2..2, z -10..30.
    void load_models()
    {
        // Filled by hand and kept consistent: size is max minus min, centre the midpoint, max_size
        // the largest side. The tests expect XY to start at the centre's z, 10, and to list z from
        // -10 to 30.
        models.model_count = 2;
        models.union_box.min = glm::vec3(-4, -2, -10);
        models.union_box.max = glm::vec3(6, 2, 30);
        models.union_box.size = glm::vec3(10, 4, 40);
        models.union_box.centre = glm::vec3(1, 0, 10);
        models.union_box.max_size = 40;
    }

    QComboBox* box() { return frame.ribbon_bar->section_combo(); }
    QStringList items()
    {
        QStringList list;
        for (int i = 0; i < box()->count(); ++i)
            list.push_back(box()->itemText(i));
        return list;
    }
    // Runs a command and returns what it asked of the view.
    Calls run(int32_t id)
    {
        // Cleared first, so the returned calls are only those of this one command.
        actions.calls.clear();
        frame.run_command(id);
        return actions.calls;
    }
    Calls type_position(const char* text)
    {
        // setEditText changes only the shown text; the box command then reads that text as a typed
        // position.
        box()->setEditText(QString::fromUtf8(text));
        return run(ID_SECTION_COMBO);
    }

    RecordingUi ui;
    ModelSet models;
    SectionSettings section;
    RecordingViewActions actions;
    CMainFrame frame;
};

TEST_F(SectionCommands, APlaneStartsAtTheModelsCentreAndItsSecondPressSwitchesItOff)
{
    load_models();
    // XY sets plane 1 at the centre's z, 10; the list runs from min z -10 to max z 30 in steps of
    // 1, giving 41 entries.
    EXPECT_EQ(run(ID_SECTION_XY), kBoth);
    EXPECT_EQ(section.section_plane, 1);
    EXPECT_EQ(section.section_position, 10.0f);
    EXPECT_EQ(box()->currentText(), QStringLiteral("       10.00000"));
    const QStringList listed = items();
    ASSERT_EQ(listed.size(), 41);
    EXPECT_EQ(listed.front(), QStringLiteral("      -10.00000"));
    EXPECT_EQ(listed.back(), QStringLiteral("       30.00000"));

    // A nonzero segment total shows that switching the plane off resets it to 0.
    models.section_segment_total = 7;
    EXPECT_EQ(run(ID_SECTION_XY), kBoth);
    EXPECT_EQ(section.section_plane, 0);
    EXPECT_EQ(models.section_segment_total, 0);
    EXPECT_EQ(section.section_position, 10.0f) << "kept while the plane is off";
    EXPECT_EQ(items(), listed) << "the box keeps its list";
    EXPECT_EQ(box()->currentText(), QStringLiteral("       10.00000")) << "and its text";
}

TEST_F(SectionCommands, AnotherPlaneReplacesTheFirstAtItsOwnCentre)
{
    load_models();
    run(ID_SECTION_XY);
    // YZ is plane 2 at the centre's x, 1, listing x from -4 to 6; ZX below is plane 3 at the
    // centre's y, 0.
    EXPECT_EQ(run(ID_SECTION_YZ), kBoth);
    EXPECT_EQ(section.section_plane, 2);
    EXPECT_EQ(section.section_position, 1.0f);
    EXPECT_EQ(box()->currentText(), QStringLiteral("       1.000000"));
    EXPECT_EQ(items().front(), QStringLiteral("      -4.000000"));
    EXPECT_EQ(items().back(), QStringLiteral("       6.000000"));
    run(ID_SECTION_ZX);
    EXPECT_EQ(section.section_plane, 3);
    EXPECT_EQ(section.section_position, 0.0f);
}

TEST_F(SectionCommands, WithoutModelsAPlaneKeepsThePositionAndTheBox)
{
    EXPECT_EQ(SectionSettings{}.section_position, 0.0f) << "the plane starts at 0 before any command";
    section.section_position = 2.5f;
    // With no models the plane still switches on, but it keeps the stored 2.5 and leaves the box
    // empty.
    EXPECT_EQ(run(ID_SECTION_ZX), kBoth);
    EXPECT_EQ(section.section_plane, 3);
    EXPECT_EQ(section.section_position, 2.5f);
    EXPECT_EQ(box()->count(), 0);
    EXPECT_TRUE(box()->currentText().isEmpty());
    EXPECT_TRUE(type_position("3").empty()) << "the box does nothing without models";
    EXPECT_EQ(section.section_position, 2.5f);
}

TEST_F(SectionCommands, InverseSwapsTheSideAndOnlyComputesTheSectionAgain)
{
    // Inverse toggles between 0 and 1 and asks only for the section, not for the reference lines.
    EXPECT_EQ(run(ID_SECTION_INVERSE), Calls{"section"}) << "also without a plane";
    EXPECT_EQ(section.section_inverse, 1);
    load_models();
    run(ID_SECTION_XY);
    EXPECT_EQ(run(ID_SECTION_INVERSE), Calls{"section"});
    EXPECT_EQ(section.section_inverse, 0);
    EXPECT_EQ(section.section_plane, 1);
}

TEST_F(SectionCommands, ATypedPositionIsClampedIntoTheModelsRange)
{
    load_models();
    // Without a plane a typed position is ignored, and the position stays at its default of 0.
    EXPECT_TRUE(type_position("12").empty()) << "nothing without a plane";
    EXPECT_EQ(section.section_position, 0.0f);

    run(ID_SECTION_XY);
    // Text is read like atof and clamped to the plane's range -10..30: 1e9 becomes 30, unreadable
    // text 0, and nan the low end -10. Typing never rebuilds the list, which keeps its 41 entries.
    struct Case {
        const char* text;
        float position;
        const char* shown;
    } const cases[] = {
        {"  25", 25.0f, "       25.00000"},
        {"1e9", 30.0f, "       30.00000"},
        {"letters", 0.0f, "       0.000000"},
        {"nan", -10.0f, "      -10.00000"},
        {"-2.5", -2.5f, "      -2.500000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(type_position(c.text), kBoth) << c.text;
        EXPECT_EQ(section.section_position, c.position) << c.text;
        EXPECT_EQ(box()->currentText(), QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(box()->count(), 41) << c.text;
    }
}

TEST_F(SectionCommands, EnterOrAChosenItemRunsTheBoxCommandOnce)
{
    load_models();
    run(ID_SECTION_XY);
    actions.calls.clear();
    // Keys reach the box, which hands them to its line edit, as they do from the keyboard.
    box()->lineEdit()->setText(QStringLiteral("12.5"));
    // Return on the box runs the box command; 12.5 lies inside the range, so it is kept as typed.
    QTest::keyClick(box(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(actions.calls, kBoth);
    EXPECT_EQ(section.section_position, 12.5f);

    actions.calls.clear();
    box()->setCurrentIndex(3);
    // Index 3 is the fourth entry of a list starting at -10, so the position becomes -10 + 3 = -7.
    emit box()->activated(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(actions.calls, kBoth);
    EXPECT_EQ(section.section_position, -7.0f) << "the fourth item";
}

TEST_F(SectionCommands, EnterOnATextTheListHoldsRunsTheBoxCommandOnce)
{
    load_models();
    run(ID_SECTION_XY);
    int commands = 0;
    // Counts the ribbon's box commands, so an Enter that also counted as choosing an item would
    // show 2.
    QObject::connect(frame.ribbon_bar, &RibbonBar::command, [&](int id) { commands += id == ID_SECTION_COMBO ? 1 : 0; });
    struct Case {
        const char* what;
        const char* text;
        float position;
    } const cases[] = {
        {"the box's own text, as a command left it", nullptr, 10.0f},
        {"another item's text", "       25.00000", 25.0f},
        {"a text the list does not hold", "12.5", 12.5f},
    };
    // The first case leaves the text the XY command showed, 10.00000, which the list also holds;
    // Enter must still run the command exactly once.
    for (const Case& c : cases) {
        if (c.text != nullptr)
            box()->lineEdit()->setText(QString::fromUtf8(c.text));
        commands = 0;
        actions.calls.clear();
        QTest::keyClick(box(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(commands, 1) << c.what;
        EXPECT_EQ(actions.calls, kBoth) << c.what;
        EXPECT_EQ(section.section_position, c.position) << c.what;
    }
}

} // namespace
