/*
 * Drives the main frame with Qt and checks what it shows and does: the ribbon, status bar and
 * output pane layout, screenshots saved as artefacts, the stored application look, the ribbon's
 * handler names and marks, key tips, files loaded by drop or by the open command, a failing
 * handler, the ribbon images, the remembered folder, the 3D mouse through a fake daemon, and
 * virtual key codes. Most load tests build a DropFrame, which joins one frame to a store, a
 * recording UI and recorded view actions, and then compare the store, the recorded calls and the
 * messages with a table of cases. The profile file is shared by every test, so tests that write
 * entries either write the value they need first or put the old value back.
 */
#include "app/last_path.h"
#include "app/main_frame.h"
#include "app/output_list.h"
#include "app/profile.h"
#include "app/ribbon_bar.h"
#include "app/ribbon_icons.h"
#include "app/ribbon_table.h"
#include "app/view_actions.h"
#include "app/virtual_keys.h"
#include "frame_fixture.h"
#include "recording_view_actions.h"
#include "scripted_dialogs.h"
#include "model/model_set.h"
#include "platform/recording_ui.h"
#include "platform/space_mouse.h"
#include "tests/model/stl_fixtures.h"
#include "tests/support/fake_spacenavd.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

// Distinct colours in a region of an image: a flat region has one or two.
int colour_count(const QImage& image, const QRect& region)
{
    // A set keeps each colour once. Clipping first keeps pixel() inside the image, and a region
    // wholly outside it gives 0.
    std::set<QRgb> colours;
    const QRect clipped = region.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); y += 1)
        for (int x = clipped.left(); x <= clipped.right(); x += 1)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Pixels clearly darker than the region's background: text and drawn lines.
int dark_pixel_count(const QImage& image, const QRect& region)
{
    int count = 0;
    // qGray runs from 0 to 255, so a pixel counts as dark only when its grey value is below 96.
    // Light backgrounds and mid-tone frames are left out.
    const QRect clipped = region.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (qGray(image.pixel(x, y)) < 96)
                ++count;
    return count;
}

QString ini_text()
{
    QFile file(profile_file_path());
    // A profile that cannot be opened reads as an empty string, so a later contains() check fails
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(MainFrame, ShowsRibbonStatusBarAndPaneAndKeepsItsTitle)
{
    CMainFrame frame;
    frame.show();
    // Child visibility and layout are only settled once the window is exposed, so every check
    // below waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Zemri V2"));
    ASSERT_TRUE(frame.ribbon_bar->isVisible());
    QTabWidget* tabs = frame.ribbon_bar->tabs();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("ホーム"));
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("設定"));

    EXPECT_TRUE(frame.status_bar->isVisible());
    EXPECT_EQ(frame.status_pane->text().toStdU16String(),
              u"操作方法\u3000：\u3000【回転】左ドラッグ\u3000\u3000【移動】右ドラッグ\u3000\u3000【拡縮】中央ドラッグorホイール"
              u"\u3000\u3000【中心】右クリック\u3000\u3000【断面移動】Ctrl+左ドラッグ");

    EXPECT_TRUE(frame.output_pane->isVisible());
    EXPECT_EQ(frame.dockWidgetArea(frame.output_pane), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame.output_pane->windowTitle(), QStringLiteral("出力"));
    // The pane's features must leave out the closable flag, so the user cannot close the output
    // pane.
    EXPECT_FALSE(frame.output_pane->features() & QDockWidget::DockWidgetClosable);
    QTabWidget* pane_tabs = frame.output_pane->tabs;
    ASSERT_EQ(pane_tabs->count(), 3);
    EXPECT_EQ(pane_tabs->tabText(0), QStringLiteral("モデル情報"));
    EXPECT_EQ(pane_tabs->tabText(1), QStringLiteral("計測結果"));
    EXPECT_EQ(pane_tabs->tabText(2), QStringLiteral("システム情報"));
    EXPECT_EQ(pane_tabs->tabPosition(), QTabWidget::South);

    // After a path is dropped, the caption stays the program's name.
    frame.OnDropFiles({u"/tmp/a.stl"});
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Zemri V2")) << "the caption never names a file";
}

TEST(MainFrame, ScreenshotWithTwoModelsShowsRibbonStatusBarAndPane)
{
    // Two models, the second one selected, so the table has content to draw.
    auto models = two_model_store();
    CMainFrame frame;
    frame.model_set = models.get();
    frame.output_pane->set_model_set(models.get());
    // The system lines are given directly rather than read from a device, and then copied into the
    // list.
    frame.output_pane->system_lines = {u"Gpu Count : 1", u"llvmpipe (LLVM 15.0.6, 256 bits)"};
    frame.output_pane->fill_system_list();
    frame.output_pane->show_model_information();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Pending layout and paint events run here so that grab() captures the finished window.
    QApplication::processEvents();

    const QImage shot = frame.grab().toImage();
    // The artefact folder may not exist yet; save() fails without it.
    QDir().mkpath(QStringLiteral(ZEMRI_TEST_ARTIFACTS));
    EXPECT_TRUE(shot.save(QStringLiteral(ZEMRI_TEST_ARTIFACTS "/main_frame.png")));

    const QRect ribbon = frame.ribbon_bar->geometry();
    const QRect pane = frame.output_pane->geometry();
    const QRect status = frame.status_bar->geometry();
    EXPECT_EQ(ribbon.top(), 0);
    EXPECT_LT(ribbon.bottom(), pane.top());
    // The pane may touch the status bar but must not overlap it. The status bar must reach to
    // within two pixels of the window's bottom edge.
    EXPECT_LT(pane.bottom(), status.top() + 1);
    EXPECT_GE(status.bottom(), shot.height() - 2);

    // A flat region has one or two colours, so more than 40 means images were drawn.
    EXPECT_GT(colour_count(shot, ribbon), 40) << "the ribbon's images are drawn";
    EXPECT_GT(dark_pixel_count(shot, status), 100) << "the hint text is drawn";
    EXPECT_GT(dark_pixel_count(shot, pane), 300) << "the model table is drawn";
    // Two models give three rows, one more than the models, matching the model_lines counts in the
    // drop tests.
    EXPECT_EQ(frame.output_pane->model_list->count(), 3);
}

TEST(MainFrame, ApplicationLookIsStoredAndSurvivesARestart)
{
    {
        CMainFrame first;
        // Building the frame with nothing stored already writes the default 219 to the profile, so
        // the ini check passes right after construction.
        EXPECT_EQ(first.app_look, 219) << "no stored value gives the default";
        EXPECT_TRUE(ini_text().contains(QStringLiteral("[Workspace]\nApplicationLook=219")));
        first.OnApplicationLook(216);
    }
    {
        CMainFrame second;
        EXPECT_EQ(second.app_look, 216);
        EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
        // Look 216 switches to the Fusion style with a dark window colour of 0x3A3A3A.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x3A, 0x3A, 0x3A));
        second.OnApplicationLook(212);
    }
    {
        CMainFrame third;
        EXPECT_EQ(third.app_look, 212);
        // Look 212 leaves the palette set by 216 unchanged.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x3A, 0x3A, 0x3A))
            << "an id without a style of its own keeps the theme";
        third.OnApplicationLook(205);
        EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("windows"));
        // Setting 219 again leaves the profile with the default, the value checked at the end.
        third.OnApplicationLook(219);
    }
    EXPECT_TRUE(ini_text().contains(QStringLiteral("ApplicationLook=219")));
}

TEST(MainFrame, EveryRibbonCommandHasItsNamedHandler)
{
    for (const RibbonElement& element : ribbon_elements()) {
        if (element.kind == ElementKind::separator || element.kind == ElementKind::label)
            continue;
        // The expected name comes from the element's id name, as the two direct checks below show:
        // ID_SECTION_XY becomes OnSectionXy.
        EXPECT_EQ(CMainFrame::command_handler_of(element.id), command_handler_name(element.name)) << element.name;
    }
    EXPECT_EQ(CMainFrame::command_handler_of(ID_APP_EXIT), "OnAppExit");
    EXPECT_EQ(CMainFrame::command_handler_of(ID_APP_ABOUT), "OnAppAbout");
    EXPECT_EQ(command_handler_name("ID_SECTION_XY"), "OnSectionXy");
    EXPECT_EQ(command_handler_name("ID_SETTING_HEIGHT_DIRECTION_X"), "OnSettingHeightDirectionX");
}

TEST(MainFrame, RibbonButtonsShowTheViewSettingsAfterACommand)
{
    CMainFrame frame;
    CommandSettings settings;
    settings.display_mode = 0;
    // The lambda captures settings by reference, so later changes to settings show at the next
    // update_command_ui.
    frame.set_command_settings_source([&] { return settings; });
    RibbonBar* ribbon = frame.ribbon_bar;
    // With display_mode 0 the wireframe button is marked, and saving is disabled while nothing is
    // selected.
    EXPECT_TRUE(ribbon->action(ID_VIEW_WIREFRAME)->isChecked());
    EXPECT_FALSE(ribbon->action(ID_FILE_SAVE_STL)->isEnabled());

    // A click on a button whose handler changes nothing leaves the marks as the settings say.
    ribbon->action(ID_VIEW_SHADING)->trigger();
    // Qt toggles a checkable action when it is triggered; the frame then marks it again from the
    // settings, so shading stays unmarked.
    EXPECT_FALSE(ribbon->action(ID_VIEW_SHADING)->isChecked());
    EXPECT_TRUE(ribbon->action(ID_VIEW_WIREFRAME)->isChecked());

    settings.selected_model = 0;
    settings.section_plane = 3;
    // With selected_model 0, both save commands are enabled; section_plane 3 marks the ZX section.
    frame.update_command_ui();
    EXPECT_TRUE(ribbon->action(ID_FILE_SAVE_STL)->isEnabled());
    EXPECT_TRUE(ribbon->action(ID_SECTION_ZX)->isChecked());
    EXPECT_TRUE(ribbon->action(ID_FILE_SAVE_STL_ASCII)->isEnabled());
    EXPECT_FALSE(ribbon->action(ID_FILE_OPEN_STL)->isCheckable());
}

// The ribbon's shortcut for Alt+key, or nullptr.
QShortcut* key_tip(RibbonBar* ribbon, char key)
{
    // For key 'M' this builds "Alt+M", compared with each shortcut the ribbon owns.
    const QKeySequence wanted(QStringLiteral("Alt+") + QChar(key));
    for (QShortcut* shortcut : ribbon->findChildren<QShortcut*>())
        if (shortcut->key() == wanted)
            return shortcut;
    return nullptr;
}

TEST(MainFrame, KeyTipsSelectTheirTabs)
{
    CMainFrame frame;
    QTabWidget* tabs = frame.ribbon_bar->tabs();
    struct Case {
        char key;
        int tab;
    } const cases[] = {{'M', 2}, {'D', 3}, {'A', 4}, {'H', 0}};
    for (const Case& c : cases) {
        QShortcut* shortcut = key_tip(frame.ribbon_bar, c.key);
        ASSERT_NE(shortcut, nullptr) << c.key;
        emit shortcut->activated();  // what the key press does in the active window
        EXPECT_EQ(tabs->currentIndex(), c.tab);
    }
    EXPECT_NE(key_tip(frame.ribbon_bar, 'F'), nullptr) << "the application menu has its key tip";
    // Q has no key tip, so the lookup gives nullptr.
    EXPECT_EQ(key_tip(frame.ribbon_bar, 'Q'), nullptr);
}

// A frame with a store of its own and the view's actions recorded.
struct DropFrame {
    DropFrame()
    {
        // The store reports messages to the recording UI. The frame and the output pane share the
        // one store, and the view's calls go to the recorded actions.
        models.ui = &ui;
        frame.model_set = &models;
        frame.view_actions = &actions;
        frame.output_pane->set_model_set(&models);
    }
    void drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        // The frame must accept the drag enter before a drop. The mime data outlives both events
        // because it is a local of this function.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &drop);
    }

    // These members are declared before the frame, so they are built before it and destroyed after
    // it. The frame holds pointers to them.
    RecordingUi ui;
    ModelSet models;
    RecordingViewActions actions;
    CMainFrame frame;
};

TEST(MainFrame, DroppedFilesLoadInDropOrderAndAnEmptyStoreIsResetBeforeEach)
{
    stl_fixtures::TempDir dir;
    const std::string cube = stl_fixtures::binary_stl_bytes(stl_fixtures::unit_cube_facets());
    const std::u16string a = dir.write("a.stl", cube);
    const std::u16string b = dir.write("部品 b.stl", cube);
    // A path in the folder that is never written, so its load fails.
    const QUrl missing = QUrl::fromLocalFile(QString::fromStdString(dir.file("missing.stl")));
    const QUrl web(QStringLiteral("https://example.org/x.stl"));
    auto local = [](const std::u16string& path) { return QUrl::fromLocalFile(QString::fromStdU16String(path)); };

    struct Case {
        const char* what;
        QList<QUrl> urls;
        std::vector<std::u16string> loaded;
        std::vector<std::string> calls;
        size_t messages;
    } const cases[] = {
        {"two files", {local(b), web, local(a)}, {b, a}, {"forget measurement", "release", "camera", "fit", "fit"}, 0},
        {"a failing first file", {missing, local(a), local(b)}, {a, b},
         {"forget measurement", "release", "camera", "fit", "forget measurement", "release", "camera", "fit", "fit"}, 1},
    };
    for (const Case& c : cases) {
        DropFrame f;
        f.drop(c.urls);
        ASSERT_EQ(f.models.model_count, int32_t(c.loaded.size())) << c.what;
        for (size_t i = 0; i < c.loaded.size(); ++i)
            EXPECT_EQ(f.models.model_path[i], c.loaded[i]) << c.what;
        EXPECT_EQ(f.actions.calls, c.calls) << c.what;
        EXPECT_EQ(f.ui.messages.size(), c.messages) << c.what;
        // The pane's model lines are always one more than the models loaded.
        EXPECT_EQ(f.frame.output_pane->model_lines.size(), c.loaded.size() + 1) << c.what;
        // The last folder is the temp folder, including in the case where the first file failed.
        EXPECT_EQ(profile_string(kSettingsSection, kLastPathEntry).toStdString(), dir.path()) << c.what;
    }

    DropFrame f;
    QMimeData text_only;
    text_only.setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text_only, Qt::LeftButton, Qt::NoModifier);
    // The event is marked refused first, so the check sees only whether the frame accepted text
    // without URLs.
    refused.setAccepted(false);
    QApplication::sendEvent(&f.frame, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST(MainFrame, TheOpenCommandLoadsTheChosenFileAndACancelledDialogChangesNothing)
{
    stl_fixtures::TempDir dir;
    const std::u16string a = dir.write("a.stl", stl_fixtures::binary_stl_bytes(stl_fixtures::unit_cube_facets()));
    const std::u16string b = dir.write("b.stl", stl_fixtures::binary_stl_bytes(stl_fixtures::unit_cube_facets()));
    const QString earlier = QStringLiteral("/earlier/folder");

    struct Case {
        const char* what;
        std::vector<std::u16string> loaded_before;
        // A value here is the file the scripted dialog picks; no value means the dialog is
        // cancelled.
        std::optional<std::u16string> answer; // none: the dialog is cancelled
        std::vector<std::u16string> loaded;
        std::vector<std::string> calls;
        QString last_path;
    } const cases[] = {
        {"a file into an empty store", {}, a, {a}, {"forget measurement", "release", "camera", "fit"},
         QString::fromStdString(dir.path())},
        {"a file beside a model", {a}, b, {a, b}, {"fit"}, QString::fromStdString(dir.path())},
        {"cancelled on an empty store", {}, std::nullopt, {}, {}, earlier},
        {"cancelled beside a model", {a}, std::nullopt, {a}, {}, earlier},
    };
    for (const Case& c : cases) {
        // A known folder is written first, so a cancelled dialog shows that the remembered folder
        // did not change.
        write_profile_string(kSettingsSection, kLastPathEntry, earlier);
        DropFrame f;
        ScriptedDialogs dialogs;
        f.frame.set_file_dialogs(&dialogs);
        for (const std::u16string& path : c.loaded_before)
            ASSERT_TRUE(f.models.add_file(path)) << c.what;
        // Each case queues exactly one answer, matching the one dialog request checked below.
        dialogs.answers.push_back(c.answer);
        f.frame.run_command(ID_FILE_OPEN_STL);
        // The dialog opens once even when it is cancelled.
        EXPECT_EQ(dialogs.requests.size(), 1u) << c.what;
        ASSERT_EQ(f.models.model_count, int32_t(c.loaded.size())) << c.what;
        for (size_t i = 0; i < c.loaded.size(); ++i)
            EXPECT_EQ(f.models.model_path[i], c.loaded[i]) << c.what;
        // A file added beside a model gets only "fit"; the reset calls run only when the store was
        // empty.
        EXPECT_EQ(f.actions.calls, c.calls) << c.what;
        EXPECT_EQ(profile_string(kSettingsSection, kLastPathEntry), c.last_path) << c.what;
        EXPECT_TRUE(f.ui.messages.empty()) << c.what;
    }
}

TEST(MainFrame, EmptyingTheStoreForgetsTheDraftPickAndTheMeasurementInProgress)
{
    // The picked facet would otherwise be outlined on whatever facet of the next model bears its
    // number, and the measurement's marks would stand over the empty view or the next model.
    stl_fixtures::TempDir dir;
    const std::string cube = stl_fixtures::binary_stl_bytes(stl_fixtures::unit_cube_facets());
    const std::u16string a = dir.write("a.stl", cube);
    const std::u16string b = dir.write("b.stl", cube);
    auto local = [](const std::u16string& path) { return QUrl::fromLocalFile(QString::fromStdU16String(path)); };

    struct Case {
        const char* what;
        bool model_before;
        std::function<void(DropFrame&, ScriptedDialogs&)> act;
        bool forgotten;
    } const cases[] = {
        {"clear", true, [](DropFrame& f, ScriptedDialogs&) { f.frame.run_command(ID_VIEW_CLEAR); }, true},
        {"a file opened into an empty store", false,
         [&](DropFrame& f, ScriptedDialogs& d) {
             d.answers.push_back(b);
             f.frame.run_command(ID_FILE_OPEN_STL);
         },
         true},
        {"a file dropped into an empty store", false, [&](DropFrame& f, ScriptedDialogs&) { f.drop({local(b)}); }, true},
        {"a file opened beside a model", true,
         [&](DropFrame& f, ScriptedDialogs& d) {
             d.answers.push_back(b);
             f.frame.run_command(ID_FILE_OPEN_STL);
         },
         false},
    };
    for (const Case& c : cases) {
        DropFrame f;
        ScriptedDialogs dialogs;
        f.frame.set_file_dialogs(&dialogs);
        if (c.model_before) {
            ASSERT_TRUE(f.models.add_file(a)) << c.what;
        }
        // The pick is set even on an empty store, so each case starts with model 0, facet 5.
        f.models.draft_pick_model = 0;
        f.models.draft_pick_facet = 5;
        c.act(f, dialogs);
        // A forgotten pick reads -1 for both the model and the facet.
        EXPECT_EQ(f.models.draft_pick_model, c.forgotten ? -1 : 0) << c.what;
        EXPECT_EQ(f.models.draft_pick_facet, c.forgotten ? -1 : 5) << c.what;
        // "forget measurement" is recorded once when the store is emptied or refilled, and never
        // when a model is added beside another.
        EXPECT_EQ(std::count(f.actions.calls.begin(), f.actions.calls.end(), "forget measurement"), c.forgotten ? 1 : 0)
            << c.what;
    }
}

TEST(MainFrame, DisplayCommandsWriteTheirChangeThroughTheView)
{
    DropFrame f;
    // The marks come from the recorded view's settings, which the commands below change.
    f.frame.set_command_settings_source([&] { return f.actions.view_settings; });
    f.frame.run_command(ID_VIEW_BOUNDING_ALL);
    EXPECT_EQ(f.actions.view_settings.bounding_mode, 1);
    // Showing all bounding boxes sets both the bounding mode and the dimension flag, and both
    // buttons are marked.
    EXPECT_EQ(f.actions.view_settings.dimension_all, 1);
    EXPECT_TRUE(f.frame.ribbon_bar->action(ID_VIEW_BOUNDING_ALL)->isChecked());
    EXPECT_TRUE(f.frame.ribbon_bar->action(ID_VIEW_DIMENSION_ALL)->isChecked());
    f.frame.run_command(ID_VIEW_COORDINATE);
    f.frame.run_command(ID_VIEW_HLR);
    f.frame.run_command(ID_SETTING_HEIGHT_DIRECTION_X);
    EXPECT_EQ(f.actions.view_settings.show_coordinate, 0);
    EXPECT_EQ(f.actions.view_settings.display_mode, 1);
    EXPECT_EQ(f.actions.view_settings.height_direction, 0);
    // Each of the four commands writes its change through one "display" call.
    EXPECT_EQ(f.actions.calls, (std::vector<std::string>{"display", "display", "display", "display"}));
    EXPECT_FALSE(f.frame.ribbon_bar->action(ID_VIEW_COORDINATE)->isChecked());
    EXPECT_TRUE(f.frame.ribbon_bar->action(ID_VIEW_HLR)->isChecked());
}

TEST(MainFrame, AFailingHandlerShowsAMessageAndTheProgramGoesOn)
{
    stl_fixtures::TempDir dir;
    const std::u16string a = dir.write("a.stl", stl_fixtures::binary_stl_bytes(stl_fixtures::unit_cube_facets()));
    DropFrame f;
    // The recorded view fails on resize, so both the drop and the fit reach a failing call.
    f.actions.fail_resize = true;
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(f.drop({QUrl::fromLocalFile(QString::fromStdU16String(a))}));
    EXPECT_NO_THROW(f.frame.run_command(ID_VIEW_FIT));
    const std::string written = ::testing::internal::GetCapturedStderr();
    // The logged line names the handler and the reason, and neither call throws.
    EXPECT_NE(written.find("OnDropFiles: no device"), std::string::npos) << written;
    EXPECT_NE(written.find("OnViewFit: no device"), std::string::npos) << written;
}

TEST(RibbonImages, EveryImageIsDrawnAndTellsItselfApartAt32Pixels)
{
    std::set<QByteArray> seen;
    for (int32_t index = 0; index < kRibbonImageCount; ++index) {
        // Converting to ARGB32 gives every image the same byte layout, so the byte comparison
        // below can find repeats.
        const QImage image = ribbon_image(index).pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(32, 32)) << index;
        int painted = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(image.pixel(x, y)) > 128)
                    ++painted;
        // Each image must paint more than 60 of its 1024 pixels with alpha above 128, but not all
        // of them.
        EXPECT_GT(painted, 60) << "image " << index << " is nearly empty";
        EXPECT_LT(painted, 32 * 32) << "image " << index << " fills its square";
        // A second image with the same bytes is not inserted, which fails this check.
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())).second)
            << "image " << index << " repeats another";
    }
    for (const RibbonElement& element : ribbon_elements()) {
        if (element.kind == ElementKind::large_button || element.kind == ElementKind::split_button) {
            // Large and split buttons need an image index within the table.
            EXPECT_TRUE(element.image >= 0 && element.image < kRibbonImageCount) << element.name;
        }
    }
    // kNoImage gives a null icon.
    EXPECT_TRUE(ribbon_image(kNoImage).isNull());
}

TEST(MainFrame, EveryTabIsKeptAsAnArtefact)
{
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTabWidget* tabs = frame.ribbon_bar->tabs();
    QDir().mkpath(QStringLiteral(ZEMRI_TEST_ARTIFACTS));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // Events are processed after each tab change so the grab shows the new tab drawn.
        QApplication::processEvents();
        const QImage shot = frame.ribbon_bar->grab().toImage();
        EXPECT_TRUE(shot.save(QStringLiteral(ZEMRI_TEST_ARTIFACTS "/ribbon_tab_%1.png").arg(tab)));
        EXPECT_GT(colour_count(shot, shot.rect()), 40) << tabs->tabText(tab).toStdString();
    }
}

TEST(LastPath, RemembersTheModelsFolderAcrossARestart)
{
    // The process id keeps this folder apart from other runs.
    const QString folder = QDir::tempPath() + QStringLiteral("/zemri-last-path-") + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(folder));
    // With nothing remembered, the dialog starts in the home folder.
    EXPECT_EQ(dialog_start_folder(), QDir::homePath().toStdU16String()) << "nothing remembered yet";
    remember_folder_of((folder + QStringLiteral("/m.stl")).toStdU16String());
    // The folder is stored as LastPath under [Settings].
    EXPECT_TRUE(ini_text().contains(QStringLiteral("[Settings]\nLastPath=") + folder));
    EXPECT_EQ(dialog_start_folder(), folder.toStdU16String());
    QDir(folder).removeRecursively();
    // Once the folder is removed, the home folder is offered again.
    EXPECT_EQ(dialog_start_folder(), QDir::homePath().toStdU16String()) << "a folder that is gone is not offered";
    remember_folder_of(u"m.stl");
    // A bare file name has no folder, so the stored path is empty.
    EXPECT_EQ(profile_string(kSettingsSection, kLastPathEntry).toStdU16String(), u"");
}

// The frame's 3D mouse through the real libspnav and a fake daemon: the keys are found by their
// labels from the settings in any case, only the "left" key fits the view, motion reaches the view,
// and the frame lets go of everything when it goes.
TEST(MainFrame3DMouse, FindsTheLabelledKeysAndFitsOnlyWithTheLeftOne)
{
    const std::string socket = std::string(ZEMRI_TEST_TMP) + "/frame-3d-" + std::to_string(getpid()) + ".sock";
    FakeSpacenavd daemon(socket, 3);
    ASSERT_TRUE(daemon.listening());
    // libspnav connects to the socket named here, which is the fake daemon's.
    setenv("SPNAV_SOCKET", socket.c_str(), 1);
    write_profile_string(kSettingsSection, "SpaceMouseKeyLabel1", QStringLiteral("Menu"));
    write_profile_string(kSettingsSection, "SpaceMouseKeyLabel2", QStringLiteral("RIGHT"));
    // The labels differ in case; Left is key 3 and RIGHT is key 2.
    write_profile_string(kSettingsSection, "SpaceMouseKeyLabel3", QStringLiteral("Left"));
    {
        RecordingViewActions actions;
        CMainFrame frame;
        frame.view_actions = &actions;
        ASSERT_NE(frame.sensor, nullptr);
        ASSERT_NE(frame.keyboard, nullptr);
        ASSERT_NE(frame.space_mouse_notifier, nullptr) << "the daemon's socket is watched";
        EXPECT_EQ(frame.left_key, 3);
        EXPECT_EQ(frame.right_key, 2);

        frame.on_3d_key_up(1);
        frame.on_3d_key_up(2);
        // Releasing keys 1 and 2 records nothing.
        EXPECT_TRUE(actions.calls.empty()) << "only the left key fits";
        daemon.send_button(2, true);
        daemon.send_button(2, false);
        daemon.send_motion(0, 0, 0, 0, 50, 0);
        // Events from the daemon arrive through the socket watcher, so the test waits up to five
        // seconds for two calls.
        EXPECT_TRUE(QTest::qWaitFor([&] { return actions.calls.size() >= 2; }, 5000));
        // The button press and release record "fit3d"; the motion records "motion".
        EXPECT_EQ(actions.calls, (std::vector<std::string>{"fit3d", "motion"}));

        // A later device without labelled keys keeps the numbers found before.
        frame.keyboard->set_keys(1, {"Menu"});
        frame.on_device_change();
        EXPECT_EQ(frame.left_key, 3);
        EXPECT_EQ(frame.right_key, 2);

        // The first uninit disconnects and returns true; the second finds nothing to disconnect
        // and returns false.
        EXPECT_TRUE(frame.uninit_3d_mouse());
        EXPECT_EQ(frame.sensor, nullptr);
        EXPECT_EQ(frame.keyboard, nullptr);
        EXPECT_EQ(frame.space_mouse_notifier, nullptr);
        EXPECT_FALSE(frame.uninit_3d_mouse()) << "nothing left to disconnect";
        frame.on_device_change(); // without a keyboard: ignored
        EXPECT_EQ(frame.left_key, 3) << "the numbers stay after the disconnection";
    }
    unsetenv("SPNAV_SOCKET");
    // The label entries are removed from the shared profile so that later frames find no labels.
    for (const char* entry : {"SpaceMouseKeyLabel1", "SpaceMouseKeyLabel2", "SpaceMouseKeyLabel3"})
        QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisationName, kApplicationName)
            .remove(QStringLiteral("Settings/") + QString::fromLatin1(entry));
}

TEST(MainFrame3DMouse, WithoutADaemonTheFrameHasADeviceWithoutKeys)
{
    // No daemon listens at this path, so the frame gets a keyboard with no keys and no socket
    // watcher.
    const std::string socket = std::string(ZEMRI_TEST_TMP) + "/nobody-" + std::to_string(getpid()) + ".sock";
    setenv("SPNAV_SOCKET", socket.c_str(), 1);
    RecordingViewActions actions;
    CMainFrame frame;
    frame.view_actions = &actions;
    EXPECT_NE(frame.sensor, nullptr);
    ASSERT_NE(frame.keyboard, nullptr);
    EXPECT_EQ(frame.keyboard->keys(), 0);
    EXPECT_EQ(frame.space_mouse_notifier, nullptr);
    // No label was found, so both key numbers stay -1.
    EXPECT_EQ(frame.left_key, -1);
    EXPECT_EQ(frame.right_key, -1);
    // No key was found: no key number, "not found" included, fits the view.
    frame.on_3d_key_up(-1);
    EXPECT_TRUE(actions.calls.empty());
    unsetenv("SPNAV_SOCKET");
}

TEST(VirtualKeyOf, GivesTheCodesOfTheViewsKeys)
{
    struct Case {
        int qt_key;
        bool keypad;
        int32_t code;
    } cases[] = {
        {Qt::Key_Escape, false, 27}, {Qt::Key_Home, false, 36}, {Qt::Key_F, false, 70}, {Qt::Key_Up, false, 38},
        {Qt::Key_Down, false, 40},   {Qt::Key_0, false, 48},    {Qt::Key_8, false, 56},  {Qt::Key_0, true, 96},
        {Qt::Key_5, true, 101},      {Qt::Key_Up, true, 38},    {Qt::Key_Exclam, false, 0},
        {Qt::Key_F1, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(virtual_key_of(c.qt_key, c.keypad), c.code) << c.qt_key;
}

} // namespace
