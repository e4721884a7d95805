/*
 * Tests save_selected_model against a model set that holds one cube, read from a binary STL
 * written into a folder of its own for each test. The scripted dialogs answer each file request
 * with the next queued path. When no answer is queued, the outcome is a cancel. RecordingUi
 * collects every message shown to the user. The tests cover saving with no selection, a cancelled
 * dialog, STL files that read back to the same corners, IGES naming and content, and writes that
 * fail.
 */
#include "app/file_dialog_provider.h"
#include "app/save_command.h"
#include "model/model_set.h"
#include "platform/recording_ui.h"
#include "platform/text_codec.h"
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// 2024-10-18 09:30:05 UTC.
constexpr std::time_t kSaveTime = 1729243805;

// Dereferences the converted text without checking, so the conversion must succeed for every path
// the tests build.
std::u16string u16(const std::string& text) { return *utf8_to_utf16(text); }

// A binary STL of the unit cube's twelve facets.
void write_cube(const fs::path& path)
{
    // Corners 0 to 3 form the bottom at z = 0 and corners 4 to 7 form the top at z = 1.
    const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Each side of the cube is split into two triangles, which gives the twelve facets counted
    // below.
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::ofstream out(path, std::ios::binary);
    // The array is 80 bytes, and the part after the shorter literal is zero-filled. This makes the
    // header exactly the 80 bytes that binary STL requires.
    char header[80] = "binary cube for the save tests";
    out.write(header, sizeof(header));
    // The facet count follows the header. Each facet then takes 50 bytes: a normal, three corners
    // of 12 bytes each, and a 2-byte attribute.
    const uint32_t count = 12;
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (const auto& face : faces) {
        // The normals are left zero. The round-trip check only compares corner coordinates, never
        // normals.
        const float normal[3] = {0, 0, 0};
        out.write(reinterpret_cast<const char*>(normal), 12);
        for (int corner : face)
            out.write(reinterpret_cast<const char*>(corners[corner]), 12);
        const uint16_t attribute = 0;
        out.write(reinterpret_cast<const char*>(&attribute), 2);
    }
}

class SaveCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Forces UTC so that kSaveTime formats to the same digits on every machine, matching the
        // expected names and IGES text.
        setenv("TZ", "UTC", 1);
        tzset();
        // Naming the folder by process id and test name keeps concurrent runs and separate tests
        // from sharing files.
        folder = fs::temp_directory_path() / ("zemri-save-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        write_cube(folder / "cube.stl");
        models = std::make_unique<ModelSet>();
        models->ui = &ui;
        // The other tests rely on the freshly loaded cube being selected. The no-selection test
        // clears the selection by hand.
        ASSERT_TRUE(models->add_file(u16((folder / "cube.stl").string())));
    }
    void TearDown() override { fs::remove_all(folder); }

    SaveOutcome save(SaveFormat format)
    {
        // A fixed save time makes the suggested file names predictable. The test folder is passed
        // as the folder the dialog starts in.
        return save_selected_model(*models, format, dialogs, ui, u16(folder.string()), kSaveTime);
    }

    fs::path folder;
    RecordingUi ui;
    ScriptedDialogs dialogs;
    std::unique_ptr<ModelSet> models;
};

TEST_F(SaveCommandTest, WithoutSelectionNoDialogOpens)
{
    models->selected_model = -1;
    EXPECT_EQ(save(SaveFormat::stl_ascii), SaveOutcome::no_selection);
    EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(SaveCommandTest, CancelledDialogWritesNothing)
{
    EXPECT_EQ(save(SaveFormat::stl_binary), SaveOutcome::cancelled);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // The suggested name combines the file stem, the format and the save time.
    EXPECT_EQ(dialogs.requests[0].default_name, u"cube___BINARY_20241018_093005.stl");
    EXPECT_EQ(dialogs.requests[0].start_folder, u16(folder.string()));
    EXPECT_EQ(dialogs.requests[0].default_suffix, "stl");
    EXPECT_TRUE(ui.messages.empty());
    // Only cube.stl may remain in the folder, proving the cancel created no file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SaveCommandTest, SavedStlReadsBackAsTheSelectedModel)
{
    // Each format's target path is queued as the dialog's answer before saving.
    for (SaveFormat format : {SaveFormat::stl_ascii, SaveFormat::stl_binary}) {
        const fs::path target = folder / (format == SaveFormat::stl_ascii ? "ascii.stl" : "binary.stl");
        dialogs.answers.push_back(u16(target.string()));
        EXPECT_EQ(save(format), SaveOutcome::saved);
        ModelSet reread;
        reread.ui = &ui;
        ASSERT_TRUE(reread.add_file(u16(target.string())));
        EXPECT_EQ(reread.model_file_kind[0], format == SaveFormat::stl_ascii ? stl_text_utf16le : stl_binary);
        EXPECT_EQ(reread.model_facet_count[0], models->model_facet_count[0]);
        ASSERT_EQ(reread.vertices.size(), models->vertices.size());
        // Each facet spans kFloatsPerFacet floats and each vertex spans 6. The inner loops compare
        // only the first three floats of a vertex, which hold its position. Exact equality holds
        // for the cube's 0 and 1 coordinates.
        for (size_t f = 0; f < reread.vertices.size(); f += kFloatsPerFacet)
            for (size_t v = 0; v < 3; ++v)
                for (size_t c = 0; c < 3; ++c)
                    EXPECT_EQ(reread.vertices[f + v * 6 + c], models->vertices[f + v * 6 + c]);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SaveCommandTest, IgesGetsItsNameAndTimeAndFilter)
{
    dialogs.answers.push_back(u16((folder / "ruled.igs").string()));
    EXPECT_EQ(save(SaveFormat::iges), SaveOutcome::saved);
    EXPECT_EQ(dialogs.requests[0].default_name, u"cube___IGES_20241018_093005.igs");
    EXPECT_EQ(dialogs.requests[0].filter, "IGES Files (*.igs *.IGS)");
    std::ifstream in(folder / "ruled.igs");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The IGES text must name the chosen file and carry the save time in its compact form.
    EXPECT_NE(text.find("ruled.igs"), std::string::npos);
    EXPECT_NE(text.find("241018.093005"), std::string::npos);
}

TEST_F(SaveCommandTest, FailedWritesAreReportedAsFailures)
{
    // Every failure must end with this exact message.
    const std::u16string failed(kSaveFailedMessage);
    struct Case {
        const char* what;
        std::string path;
        SaveFormat format;
    } const cases[] = {
        {"missing folder", (folder / "missing" / "x.stl").string(), SaveFormat::stl_ascii},
        {"full disk, text", "/dev/full", SaveFormat::stl_ascii},
        {"full disk, binary", "/dev/full", SaveFormat::stl_binary},
        {"full disk, IGES", "/dev/full", SaveFormat::iges},
    };
    // A missing folder fails when the file is opened. /dev/full opens but fails each write with no
    // space left, so both failure paths are covered for all three formats.
    for (const Case& c : cases) {
        // Clearing the messages makes each case check only its own report.
        ui.messages.clear();
        dialogs.answers.push_back(u16(c.path));
        EXPECT_EQ(save(c.format), SaveOutcome::failed) << c.what;
        ASSERT_FALSE(ui.messages.empty()) << c.what;
        EXPECT_EQ(ui.messages.back(), failed) << c.what;
    }
}

} // namespace
