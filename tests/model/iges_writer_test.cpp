/*
 * Tests the IGES writer of ModelSet through write_iges in three ways: it compares whole files with
 * a golden list of 80-column records, parses written files back to check entity pointers and
 * positions, and drives each refusal and failure (too many facets, unopenable or unconvertible
 * paths and names, full devices, a file size limit, non-finite positions). The IgesWriter fixture
 * pins TZ to UTC and points the store's ui at a RecordingUi, whose messages and progress the tests
 * inspect. It writes into a temporary directory. place_model puts models straight into the store
 * and selects the last one placed, so that model is the one written.
 */
#include "model/model_set.h"

#include "platform/recording_ui.h"
#include "tests/model/decimal_comma_locale.h"
#include "tests/model/file_bytes.h"
#include "tests/model/model_placement.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using model_placement::place_model;

// Compared exactly with RecordingUi's messages: the first for a facet count past the writer's
// limit, the second for a file that cannot be opened or a model with a non-finite position.
const std::u16string kTooManyFacets = u"ファセット数が多過ぎて保存できません。\n   [IGESフォーマットで表現できません]";
const std::u16string kCannotWrite = u"Igesファイルの書き込みに失敗しました。";

// 2024-10-31 23:59:59 UTC.
constexpr int64_t kWriteTime = 1730419199;

// Sets the time zone for the life of the object.
class TimeZone {
public:
    // setenv alone does not change what local time conversion uses; tzset makes it read TZ again.
    explicit TimeZone(const char* zone)
    {
        // The text getenv points at may not survive the setenv below, so it is copied first.
        if (const char* previous = std::getenv("TZ")) {
            previous_ = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone()
    {
        // An empty saved value stands for no TZ at all, so the variable is removed instead of
        // restored.
        if (previous_.empty()) {
            ::unsetenv("TZ");
        } else {
            ::setenv("TZ", previous_.c_str(), 1);
        }
        ::tzset();
    }

private:
    std::string previous_;
};

std::vector<float> one_facet()
{
    std::vector<float> facets;
    // Normal first, then the three vertices; the positions appear in the golden parameter records
    // as %E text, while the normal is never written.
    stl_fixtures::add_facet(facets, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, -12.5f, 3.25f});
    return facets;
}

// Start record, three global records, then a directory entry of two records for each of the two
// lines (type 110) and for the ruled surface (type 118), then parameter records, then the
// terminate record counting S 1, G 3, D 6, P 5. Columns 1 to 72 hold data, column 73 the section
// letter and columns 74 to 80 the sequence number.
const char* const kGoldenRecords[] = {
    "Zemri V2                                                                S      1",
    "1H,,1H;,4HNONE,5Ht.igs,                                                 G      1",
    "21HZemri V2 version 2.00,8HIGES 5.2,32,38,6,308,15,4HNONE,1.0,          G      2",
    "2,2HMM,8,1.0,13H241031.235959,0.0001,10000.0,4HNONE,4HNONE,10,0;        G      3",
    "     110       1       0       1       1       0       0       000010000D      1",
    "     110       1       0       2       0                    LINE        D      2",
    "     110       3       0       1       1       0       0       000010000D      3",
    "     110       1       0       2       0                    LINE        D      4",
    "     118       5       0       1       1       0       0       000000000D      5",
    "     118       1       0       1       0                   RULED        D      6",
    "110,0.000000E+00,0.000000E+00,0.000000E+00,                            1P      1",
    "    1.000000E+00,0.000000E+00,0.000000E+00;                            1P      2",
    "110,0.000000E+00,0.000000E+00,0.000000E+00,                            3P      3",
    "    0.000000E+00,-1.250000E+01,3.250000E+00;                           3P      4",
    "118,1,3,0,0,0,0;                                                       5P      5",
    "S      1G      3D      6P      5                                        T      1",
};

// Each record ends in CR LF, so these 16 records make 16 x 82 = 1312 bytes; that size is also the
// file size limit given further down.
std::string golden_file()
{
    std::string file;
    for (const char* record : kGoldenRecords) {
        file += record;
        file += "\r\n";
    }
    return file;
}

// The records of a file, each checked to be 80 columns followed by CR LF.
std::vector<std::string> records_of(const std::string& file)
{
    std::vector<std::string> records;
    // Each record takes 82 bytes, the 80 columns plus CR LF, so record k starts at 82k.
    for (size_t at = 0; at < file.size(); at += 82) {
        EXPECT_EQ(file.compare(at + 80, 2, "\r\n"), 0) << "record " << records.size();
        records.push_back(file.substr(at, 80));
    }
    EXPECT_EQ(file.size() % 82, 0u);
    return records;
}

// The comma-separated values of an entity's parameter text up to its ";".
std::vector<std::string> parameter_values(const std::string& text)
{
    std::vector<std::string> values;
    std::istringstream in(text.substr(0, text.find(';')));
    for (std::string value; std::getline(in, value, ',');) {
        // Continuation records indent their values, as in "    1.000000E+00", so leading blanks
        // are stripped from each value.
        values.push_back(value.substr(value.find_first_not_of(' ')));
    }
    return values;
}

// The facets of an IGES file as a reader finds them: for every ruled surface in directory order,
// the common start of its two lines, the end of the first and the end of the second (9 floats).
std::vector<float> facets_read_back(const std::string& file)
{
    const std::vector<std::string> records = records_of(file);
    std::map<long long, std::string> parameters; // by directory pointer
    std::vector<const std::string*> directory;
    for (const std::string& record : records) {
        if (record[72] == 'P') {
            // Columns 65 to 72 of a parameter record hold the directory sequence number of its
            // entity. The 64 data columns of records with the same pointer are appended in order,
            // so a list spread over two records reads as one.
            parameters[std::stoll(record.substr(64, 8))] += record.substr(0, 64);
        } else if (record[72] == 'D') {
            directory.push_back(&record);
        }
    }
    auto line_points = [&](long long pointer) {
        const std::vector<std::string> values = parameter_values(parameters.at(pointer));
        EXPECT_EQ(values.size(), 7u);
        EXPECT_EQ(values[0], "110");
        std::vector<float> points;
        for (size_t k = 1; k < values.size(); ++k) {
            points.push_back(std::strtof(values[k].c_str(), nullptr));
        }
        return points;
    };
    std::vector<float> facets;
    // Each entity has two directory records and only the first of the pair is read: columns 1 to 8
    // give the type, and its own sequence number in columns 74 to 80 is the key to its parameter
    // text.
    for (size_t d = 0; d + 1 < directory.size(); d += 2) {
        if (std::stoll(directory[d]->substr(0, 8)) != 118) {
            continue;
        }
        const std::vector<std::string> surface = parameter_values(parameters.at(std::stoll(directory[d]->substr(73))));
        EXPECT_EQ(surface.size(), 7u);
        // Values 1 and 2 of a ruled surface are the directory sequence numbers of its two lines;
        // each line's values are 110, then its start and end points.
        const std::vector<float> a = line_points(std::stoll(surface.at(1)));
        const std::vector<float> b = line_points(std::stoll(surface.at(2)));
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + 3, b.begin())) << "the lines start at one point";
        // The first line gives the first two vertices and the second line only its end, the third
        // vertex: nine floats per facet, no normal.
        facets.insert(facets.end(), a.begin(), a.end());
        facets.insert(facets.end(), b.begin() + 3, b.end());
    }
    return facets;
}

// Members are built in order, so TZ is already UTC when the store is made, and torn down in
// reverse.
class IgesWriter : public testing::Test {
protected:
    void SetUp() override { store.ui = &ui; }

    // When the write fails, EXPECT_TRUE records it and an absent file becomes an empty string, so
    // a byte comparison fails too instead of throwing.
    std::string write(std::u16string_view name, int64_t time = kWriteTime)
    {
        EXPECT_TRUE(store.write_iges(dir.wide_file("out.igs"), std::u16string(name), time));
        return file_bytes(dir.file("out.igs")).value_or("");
    }

    TimeZone utc{"UTC"};
    RecordingUi ui;
    ModelSet store;
    stl_fixtures::TempDir dir;
};

TEST_F(IgesWriter, OneFacetFileHasEveryRecordAsExpected)
{
    place_model(store, one_facet());
    EXPECT_EQ(write(u"t.igs"), golden_file());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(IgesWriter, DecimalCommaLocaleChangesNoByte)
{
    // The golden bytes must come out unchanged under a locale whose decimal separator is a comma;
    // the test is skipped where that locale cannot be set.
    DecimalCommaLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    }
    place_model(store, one_facet());
    EXPECT_EQ(write(u"t.igs"), golden_file());
}

TEST_F(IgesWriter, TimeOfWritingIsLocalTime)
{
    place_model(store, one_facet());
    // JST-9 is a POSIX zone nine hours ahead of UTC, so the 13H time field of the third global
    // record moves into the next day.
    TimeZone tokyo("JST-9");
    EXPECT_EQ(records_of(write(u"t.igs"))[3].substr(0, 29), "2,2HMM,8,1.0,13H241101.085959");
}

TEST_F(IgesWriter, OnlyShortPrintableAsciiNamesAreWritten)
{
    place_model(store, one_facet());
    // 45 letters plus ".igs" make a 49-character name, written as a 49H string. One letter more,
    // any non-ASCII character or a control character, and the name becomes the single blank "1H ".
    const std::u16string name_49(45, u'n');
    const struct {
        std::u16string name;
        std::string parameter;
    } cases[] = {
        {name_49 + u".igs", "49H" + std::string(45, 'n') + ".igs,"},
        {name_49 + u"x.igs", "1H ,"},
        {u"\u00e9.igs", "1H ,"},
        {u"\u30e2\u30c7\u30eb.igs", "1H ,"},
        {u"a\nb.igs", "1H ,"},
        {u"tab\t.igs", "1H ,"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> records = records_of(write(c.name));
        ASSERT_EQ(records.size(), 16u);
        // The delimiter strings and "NONE" come before the name parameter, and blanks pad the
        // record to column 72 before "G      1".
        const std::string expected = "1H,,1H;,4HNONE," + c.parameter;
        EXPECT_EQ(records[1], expected + std::string(72 - expected.size(), ' ') + "G      1");
    }
}

TEST_F(IgesWriter, EntitiesPointAtTheirRecords)
{
    // The sphere's 14 facets are the second model and place_model selects it, so only these 14 are
    // written, not the cube's 12.
    const int64_t n = 14;
    place_model(store, stl_fixtures::unit_cube_facets());
    place_model(store, stl_fixtures::sphere_facets(7, 2));
    ASSERT_EQ(store.model_facet_count[1], n);
    const std::vector<std::string> records = records_of(write(u"s.igs"));
    // One start record and three global ones, then six directory records per facet (two lines and
    // a surface, two records each). Five parameter records per facet follow (two per line, one for
    // the surface), then the terminate record: 1 + 3 + 84 + 70 + 1 = 159.
    ASSERT_EQ(records.size(), static_cast<size_t>(1 + 3 + 6 * n + 5 * n + 1));
    const std::string* directory = &records[4];
    // All 4n line directory records come before the 2n surface records; likewise the lines' 4n
    // parameter records come before the n surface records.
    const std::string* parameters = &records[4 + 6 * n];
    for (int64_t k = 0; k < 6 * n; ++k) {
        // Sequence numbers are right-aligned in the seven columns after the letter; k = 0 gives "D
        // 1".
        EXPECT_EQ(directory[k].substr(72), "D" + std::string(7 - std::to_string(k + 1).size(), ' ') + std::to_string(k + 1));
    }
    for (int64_t i = 0; i < n; ++i) {
        // surface i: directory records 4n+2i+1 and +2, parameter record 4n+i+1 naming lines 4i+1 and 4i+3
        const std::string& surface = directory[4 * n + 2 * i];
        EXPECT_EQ(std::stoll(surface.substr(0, 8)), 118);
        // Columns 9 to 16 of a directory record point at the entity's first parameter record; for
        // n = 14 and i = 0 that is 57.
        EXPECT_EQ(std::stoll(surface.substr(8, 8)), 4 * n + i + 1);
        const std::string& surface_parameters = parameters[4 * n + i];
        // The parameter text starts in column 1 with the type and the directory numbers of the
        // surface's two lines; for i = 0 these are 1 and 3.
        EXPECT_EQ(surface_parameters.substr(0, 64).find("118," + std::to_string(4 * i + 1) + "," + std::to_string(4 * i + 3) + ",0,0,0,0;"), 0u);
        EXPECT_EQ(std::stoll(surface_parameters.substr(64, 8)), 4 * n + 2 * i + 1);
        EXPECT_EQ(std::stoll(surface_parameters.substr(73)), 4 * n + i + 1);
        // the lines' parameters point back at their directory entries
        for (int64_t k = 4 * i; k < 4 * i + 4; ++k) {
            // Line j has directory record 2j + 1 and parameter records 2j and 2j + 1 counted from
            // 0, so k / 2 * 2 + 1 maps both back; k = 5 gives 5.
            EXPECT_EQ(std::stoll(parameters[k].substr(64, 8)), k / 2 * 2 + 1);
        }
    }
    EXPECT_EQ(records.back(), "S      1G      3D     84P     70                                        T      1");
}

TEST_F(IgesWriter, WrittenFileReadsBackAsTheSelectedModelsPositions)
{
    place_model(store, stl_fixtures::unit_cube_facets());
    place_model(store, stl_fixtures::sphere_facets(9, 6, 123.456f));
    place_model(store, one_facet());
    store.selected_model = 1;
    // every position of the model as its %E text reads back: seven significant digits
    std::vector<float> expected;
    // The cube's 12 facets come first in store.vertices, so model 1 starts after them.
    const size_t first = 12 * kFloatsPerFacet;
    for (int32_t f = 0; f < store.model_facet_count[1]; ++f) {
        for (int v = 0; v < 3; ++v) {
            for (int axis = 0; axis < 3; ++axis) {
                char text[32];
                // Positions sit at 6v within a facet's 18 floats. Each goes through %E, which
                // keeps six digits after the point, and back to float, so the comparison with the
                // read-back values can be exact.
                std::snprintf(text, sizeof text, "%E", static_cast<double>(store.vertices[first + 18 * f + 6 * v + axis]));
                expected.push_back(std::strtof(text, nullptr));
            }
        }
    }
    EXPECT_EQ(facets_read_back(write(u"s.igs")), expected);
}

TEST_F(IgesWriter, TooManyFacetsForSevenDigitSequenceNumbers)
{
    place_model(store, one_facet());
    // Only the count is raised, not the vertices. The refusal must come before any facet is read,
    // and no file may be created.
    store.model_facet_count[0] = 1666500;
    EXPECT_FALSE(store.write_iges(dir.wide_file("big.igs"), u"big.igs", kWriteTime));
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{kTooManyFacets});
    EXPECT_FALSE(file_bytes(dir.file("big.igs")).has_value());

    // one facet fewer passes the limit (and fails only on the full device)
    store.vertices.assign(static_cast<size_t>(1666499) * kFloatsPerFacet, 0.0f);
    store.model_facet_count[0] = 1666499;
    // With the vertices sized to match, the count check passes and the write runs into the full
    // device; the message count staying at one shows this failure adds no message.
    EXPECT_FALSE(store.write_iges(u"/dev/full", u"big.igs", kWriteTime));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(IgesWriter, ProgressOverTheFourStepsAboveOneHundredThousandFacets)
{
    std::vector<float> facets;
    // 100001 equal facets, one more than the count at which the second write below shows no
    // progress.
    for (int k = 0; k < 100001; ++k) {
        stl_fixtures::add_facet(facets, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    place_model(store, facets);
    ASSERT_TRUE(store.write_iges(u"/dev/null", u"p.igs", kWriteTime));
    ASSERT_EQ(ui.progress.size(), 1u);
    EXPECT_EQ(ui.progress[0].kind, ProgressKind::save);
    EXPECT_EQ(ui.progress[0].count_text, u"100,001 facets");
    // Every position the progress reported, in order; closed is set once the write has ended.
    const std::vector<int> positions = {0,  1,  3,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33,
                                        35, 37, 39, 40, 41, 43, 45, 47, 49, 51, 53, 55, 57, 59, 60, 61, 63, 65,
                                        67, 69, 71, 73, 75, 77, 79, 80, 81, 83, 85, 87, 89, 91, 93, 95, 97, 99};
    EXPECT_EQ(ui.progress[0].positions, positions);
    EXPECT_TRUE(ui.progress[0].closed);

    // The same vertices with a count of exactly 100000 open no further progress.
    store.model_facet_count[0] = 100000;
    ASSERT_TRUE(store.write_iges(u"/dev/null", u"p.igs", kWriteTime));
    EXPECT_EQ(ui.progress.size(), 1u);
}

TEST_F(IgesWriter, FileThatCannotBeOpenedShowsItsMessage)
{
    place_model(store, one_facet());
    // The subdirectory does not exist, so the file cannot be opened.
    EXPECT_FALSE(store.write_iges(dir.wide_file("missing/out.igs"), u"out.igs", kWriteTime));
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{kCannotWrite});
}

TEST_F(IgesWriter, ModelWithACoordinateThatIsNoNumberIsRefusedAndLeavesNoFile)
{
    const struct {
        const char* what;
        // Index within the facet's 18 floats: 0 is the first vertex's x, 7 the second's y, 14 the
        // third's z and 3 the normal's x.
        size_t facet_float; // in facet 5 of the cube, read from a binary file
        float value;
        bool written;
    } cases[] = {
        {"NaN in the first vertex", 0, NAN, false},
        {"infinity in the second vertex", 7, INFINITY, false},
        {"minus infinity in the third vertex", 14, -INFINITY, false},
        {"NaN in the normal, which is not written", 3, NAN, true},
    };
    for (const auto& c : cases) {
        std::vector<float> cube = stl_fixtures::unit_cube_facets();
        cube[5 * kFloatsPerFacet + c.facet_float] = c.value;
        // a normal is the same behind each vertex of a binary file
        if (c.facet_float == 3)
            cube[5 * kFloatsPerFacet + 9] = cube[5 * kFloatsPerFacet + 15] = c.value;
        // Each case starts from an empty store and no messages, so the checks see only this case.
        store.clear();
        ui = RecordingUi();
        ASSERT_TRUE(store.add_file(dir.write("cube.stl", stl_fixtures::binary_stl_bytes(cube)))) << c.what;
        // The previous case may have left cube.igs; removing it lets the file check reflect only
        // this write.
        std::remove(dir.file("cube.igs").c_str());
        // A NaN or infinite position refuses the write with kCannotWrite and leaves no file; a NaN
        // normal does not matter, since normals are not written.
        EXPECT_EQ(store.write_iges(dir.wide_file("cube.igs"), u"cube.igs", kWriteTime), c.written) << c.what;
        EXPECT_EQ(file_bytes(dir.file("cube.igs")).has_value(), c.written) << c.what;
        EXPECT_EQ(ui.messages, c.written ? std::vector<std::u16string>{} : std::vector{kCannotWrite}) << c.what;
        // the STL writers write what the model holds
        EXPECT_TRUE(store.write_stl_binary(dir.wide_file("cube-copy.stl"))) << c.what;
    }
}

TEST_F(IgesWriter, PathOrNameThatCannotBeConvertedFails)
{
    place_model(store, one_facet());
    const std::u16string long_path = dir.wide_file(std::string(512 - dir.path().size(), 'p'));
    EXPECT_FALSE(store.write_iges(long_path, u"p.igs", kWriteTime));
    // A lone low surrogate has no UTF-8 form, and neither has the lone high surrogate in the name
    // below.
    EXPECT_FALSE(store.write_iges(dir.wide_file("a") + u'\xDC00', u"a.igs", kWriteTime));
    EXPECT_FALSE(store.write_iges(dir.wide_file("n.igs"), u"n\xD800.igs", kWriteTime));
    // These conversion failures show no message, unlike a file that cannot be opened.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(file_bytes(dir.file("n.igs")).has_value());
}

TEST_F(IgesWriter, FailedWritesAreReportedAndLeaveNoFile)
{
    place_model(store, stl_fixtures::sphere_facets(40, 20));
    EXPECT_FALSE(store.write_iges(u"/dev/full", u"f.igs", kWriteTime));
    EXPECT_TRUE(is_character_device("/dev/full"));
    {
        // 1000 bytes is less than the sphere's file needs. SIGXFSZ is ignored, so the write past
        // the limit fails with an error instead of ending the process. The scope restores the
        // limit before the check below.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(store.write_iges(dir.wide_file("full.igs"), u"full.igs", kWriteTime));
    }
    // A write that fails partway leaves no partial file.
    EXPECT_FALSE(file_bytes(dir.file("full.igs")).has_value());
}

TEST_F(IgesWriter, WritingWithinTheLimitOfTheFileSizeSucceeds)
{
    place_model(store, one_facet());
    // A limit of exactly the file's size: the write succeeds, so the writer puts no byte on disk
    // beyond the file's content.
    FileSizeLimit limit(golden_file().size());
    EXPECT_EQ(write(u"t.igs"), golden_file());
}

} // namespace
