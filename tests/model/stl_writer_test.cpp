/*
 * Checks how the selected model of a store is written as STL text and as binary STL. It covers
 * exact bytes against golden outputs, independence from the decimal-comma locale, an empty model,
 * reading the files back, the progress window over 100,000 facets, and failures on a full device,
 * a size limit or unusable paths. Each test places models with place_model, then calls
 * write_stl_ascii or write_stl_binary on a path and compares file bytes or the RecordingUi the
 * fixture binds to the store.
 */
#include "model/model_set.h"

#include "platform/recording_ui.h"
#include "tests/model/decimal_comma_locale.h"
#include "tests/model/file_bytes.h"
#include "tests/model/model_placement.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using model_placement::place_model;

// One facet whose numbers exercise the %e text: a fraction that is not exact in binary, seven
// significant digits, a subnormal, the lowest float and a third; its normal does not match the
// winding and is written as stored.
std::vector<float> golden_facet()
{
    std::vector<float> facets;
    // The first vector given to add_facet is the stored normal; the next three are the vertices,
    // in the order the golden text lists them.
    stl_fixtures::add_facet(facets, {1.0f, -0.5f, 0.0f}, {0.1f, 123456.7f, 1e-40f}, {-3.4028235e38f, 1.0f / 3.0f, 0.0f},
                            {0.0f, 0.0f, 1.0f});
    return facets;
}

// Each float is printed with %e, six digits after the point, so the subnormal 1e-40f comes out as
// its nearest float 9.999946e-41 and the lowest float as -3.402823e+38.
const char kGoldenText[] = "solid\n"
                           " facet normal 1.000000e+00 -5.000000e-01 0.000000e+00\n"
                           "    outer loop\n"
                           "      vertex 1.000000e-01 1.234567e+05 9.999946e-41\n"
                           "      vertex -3.402823e+38 3.333333e-01 0.000000e+00\n"
                           "      vertex 0.000000e+00 0.000000e+00 1.000000e+00\n"
                           "    endloop\n"
                           " endfacet\n"
                           "endsolid\n";

// Count and one record: 4 + 12 + 36 + 2 = 54 bytes, which binary_file puts after the 80-byte
// header.
const unsigned char kGoldenBinaryRecord[] = {
    0x01, 0x00, 0x00, 0x00,                                                 // facet count
    0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0xbf, 0x00, 0x00, 0x00, 0x00, // normal
    0xcd, 0xcc, 0xcc, 0x3d, 0x5a, 0x20, 0xf1, 0x47, 0xc2, 0x16, 0x01, 0x00, // vertex 0
    0xff, 0xff, 0x7f, 0xff, 0xab, 0xaa, 0xaa, 0x3e, 0x00, 0x00, 0x00, 0x00, // vertex 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, // vertex 2
    0x00, 0x00,                                                             // attribute
};

// UTF-16LE with byte-order mark of an ASCII text.
std::string utf16le_with_bom(std::string_view ascii)
{
    // The mark is followed by each ASCII byte and then a zero high byte, which gives UTF-16LE only
    // for units below 0x80.
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::string binary_file(const unsigned char* record_and_count, size_t size)
{
    // Gives 80 zero header bytes, then the count and records given by the caller.
    return std::string(80, '\0') + std::string(reinterpret_cast<const char*>(record_and_count), size);
}

class StlWriter : public testing::Test {
protected:
    // Tests read ui.messages and ui.progress, so every store must report to this recorder.
    void SetUp() override { store.ui = &ui; }

    RecordingUi ui;
    ModelSet store;
    stl_fixtures::TempDir dir;
};

TEST_F(StlWriter, TextIsUtf16WithByteOrderMarkAndPrintfExponents)
{
    place_model(store, golden_facet());
    ASSERT_TRUE(store.write_stl_ascii(dir.wide_file("out.stl")));
    EXPECT_EQ(file_bytes(dir.file("out.stl")), utf16le_with_bom(kGoldenText));
}

TEST_F(StlWriter, BinaryHasAZeroHeaderCountAndFiftyByteRecords)
{
    place_model(store, golden_facet());
    ASSERT_TRUE(store.write_stl_binary(dir.wide_file("out.stl")));
    EXPECT_EQ(file_bytes(dir.file("out.stl")), binary_file(kGoldenBinaryRecord, sizeof kGoldenBinaryRecord));
}

TEST_F(StlWriter, DecimalCommaLocaleChangesNoByte)
{
    DecimalCommaLocale locale;
    // The expected bytes still hold '.' decimal points, so a skip is the only way this test passes
    // without the locale.
    if (!locale.active()) {
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    }
    place_model(store, golden_facet());
    ASSERT_TRUE(store.write_stl_ascii(dir.wide_file("out.stl")));
    EXPECT_EQ(file_bytes(dir.file("out.stl")), utf16le_with_bom(kGoldenText));
}

TEST_F(StlWriter, ModelWithoutFacets)
{
    place_model(store, {});
    ASSERT_TRUE(store.write_stl_ascii(dir.wide_file("text.stl")));
    ASSERT_TRUE(store.write_stl_binary(dir.wide_file("binary.stl")));
    // "solid\nendsolid\n" is 15 units: 2 mark bytes + 30 = 32 bytes, checked again below.
    EXPECT_EQ(file_bytes(dir.file("text.stl")), utf16le_with_bom("solid\nendsolid\n"));
    // With no facets, the 80-byte header and a zero count make 84 zero bytes.
    EXPECT_EQ(file_bytes(dir.file("binary.stl")), std::string(84, '\0'));
    EXPECT_EQ(file_bytes(dir.file("text.stl"))->size(), 32u);
}

TEST_F(StlWriter, OnlyTheSelectedModelIsWritten)
{
    place_model(store, stl_fixtures::unit_cube_facets());
    place_model(store, golden_facet());
    place_model(store, stl_fixtures::sphere_facets(5, 3));
    // Index 1 is the second placed model, the golden facet, so both files must equal the
    // single-model goldens.
    store.selected_model = 1;
    ASSERT_TRUE(store.write_stl_ascii(dir.wide_file("text.stl")));
    ASSERT_TRUE(store.write_stl_binary(dir.wide_file("binary.stl")));
    EXPECT_EQ(file_bytes(dir.file("text.stl")), utf16le_with_bom(kGoldenText));
    EXPECT_EQ(file_bytes(dir.file("binary.stl")), binary_file(kGoldenBinaryRecord, sizeof kGoldenBinaryRecord));
}

TEST_F(StlWriter, WrittenFilesReadBackAsTheSameFacets)
{
    place_model(store, stl_fixtures::unit_cube_facets());
    place_model(store, stl_fixtures::sphere_facets(16, 9, 3.7f));
    ASSERT_TRUE(store.write_stl_binary(dir.wide_file("binary.stl")));
    // The cube's 12 facets come first in store.vertices, so the rest are the sphere's floats,
    // which the assertions below expect in both files.
    const std::vector<float> written(store.vertices.begin() + 12 * kFloatsPerFacet, store.vertices.end());

    ASSERT_TRUE(store.write_stl_ascii(dir.wide_file("text.stl")));
    // the text holds every float as %e prints it: seven significant digits
    std::vector<float> as_text;
    for (float value : written) {
        char text[32];
        std::snprintf(text, sizeof text, "%e", static_cast<double>(value));
        // Passing each float through %e and strtof gives exactly what a text file with seven
        // significant digits can return.
        as_text.push_back(std::strtof(text, nullptr));
    }

    ModelSet reader;
    reader.ui = &ui;
    ASSERT_TRUE(reader.add_file(dir.wide_file("binary.stl")));
    ASSERT_TRUE(reader.add_file(dir.wide_file("text.stl")));
    // Files are added in this order, so model 0 is the binary file and model 1 is the text file,
    // detected as UTF-16LE by its mark.
    EXPECT_EQ(reader.model_file_kind[0], stl_binary);
    EXPECT_EQ(reader.model_file_kind[1], stl_text_utf16le);
    const auto model_end = reader.vertices.begin() + static_cast<ptrdiff_t>(written.size());
    EXPECT_EQ(std::vector<float>(reader.vertices.begin(), model_end), written);
    EXPECT_EQ(std::vector<float>(model_end, reader.vertices.end()), as_text);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StlWriter, TextWithTheFloatsAtBothEndsOfTheRangeReadsBack)
{
    // the smallest normal float, the subnormals below it, and the largest floats
    const float smallest_normal = FLT_MIN;
    // Nine values give three facets of one repeated vertex v, with normal v and a middle vertex of
    // (1, 1, 1).
    const float values[] = {smallest_normal, -smallest_normal, std::nextafter(smallest_normal, 0.0f), 1e-40f,
                            0x1p-149f, -0x1p-149f, FLT_MAX, -FLT_MAX, std::nextafter(FLT_MAX, 0.0f)};
    std::vector<float> facets;
    for (size_t i = 0; i + 3 <= std::size(values); i += 3) {
        const glm::vec3 v(values[i], values[i + 1], values[i + 2]);
        stl_fixtures::add_facet(facets, v, v, glm::vec3(1.0f), v);
    }
    place_model(store, facets);
    ASSERT_TRUE(store.write_stl_ascii(dir.wide_file("text.stl")));

    ModelSet reader;
    reader.ui = &ui;
    ASSERT_TRUE(reader.add_file(dir.wide_file("text.stl")));
    ASSERT_EQ(reader.vertices.size(), facets.size());
    for (size_t i = 0; i < facets.size(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%e", static_cast<double>(facets[i]));
        // Normals this small or large cannot be used: the reader gives these facets, which have
        // no area, a zero normal instead.
        const bool normal = i % 6 >= 3;
        EXPECT_EQ(reader.vertices[i], normal ? 0.0f : std::strtof(text, nullptr)) << text;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StlWriter, ProgressWindowAboveOneHundredThousandFacets)
{
    std::vector<float> facets;
    // One facet more than 100,000, so each write opens one save progress window.
    for (int k = 0; k < 100001; ++k) {
        stl_fixtures::add_facet(facets, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    place_model(store, facets);
    // Each window must report these eleven positions and end closed.
    const std::vector<int> positions = {0, 9, 19, 29, 39, 49, 59, 69, 79, 89, 99};
    // /dev/null takes every byte, so only the progress reporting is tested here.
    ASSERT_TRUE(store.write_stl_ascii(u"/dev/null"));
    ASSERT_TRUE(store.write_stl_binary(u"/dev/null"));
    ASSERT_EQ(ui.progress.size(), 2u);
    for (const ProgressRecord& record : ui.progress) {
        EXPECT_EQ(record.kind, ProgressKind::save);
        EXPECT_EQ(record.count_text, u"100,001 facets");
        EXPECT_EQ(record.positions, positions);
        EXPECT_TRUE(record.closed);
    }

    // With the count lowered to exactly 100,000, neither write may add a window, so ui.progress
    // stays at two records.
    store.model_facet_count[0] = 100000;
    ASSERT_TRUE(store.write_stl_ascii(u"/dev/null"));
    ASSERT_TRUE(store.write_stl_binary(u"/dev/null"));
    EXPECT_EQ(ui.progress.size(), 2u);
}

struct StlFormat {
    const char* name;
    // Points to write_stl_ascii or write_stl_binary, called through store.*write in the
    // parameterised tests.
    bool (ModelSet::*write)(std::u16string);
};

// Names the format in test names, instead of the bytes of a member pointer.
void PrintTo(const StlFormat& format, std::ostream* out) { *out << format.name; }

// Runs each failure test once per format, on the StlWriter fixture's store, ui and directory.
class StlWriterFailure : public StlWriter, public testing::WithParamInterface<StlFormat> {};

TEST_P(StlWriterFailure, FullDeviceFailsAndStaysInPlace)
{
    place_model(store, stl_fixtures::sphere_facets(40, 20));
    EXPECT_FALSE((store.*GetParam().write)(u"/dev/full"));
    // The failed write must leave /dev/full a character device, not replaced by a regular file.
    EXPECT_TRUE(is_character_device("/dev/full"));
}

TEST_P(StlWriterFailure, FileThatCannotBeWrittenWhollyIsRemoved)
{
    place_model(store, stl_fixtures::sphere_facets(40, 20));
    {
        // The limit holds only inside this block, so the check after it runs without it; 1000
        // bytes is less than this sphere's file needs.
        FileSizeLimit limit(1000);
        EXPECT_FALSE((store.*GetParam().write)(dir.wide_file("full.stl")));
    }
    // A write cut short must leave no partial file behind.
    EXPECT_FALSE(file_bytes(dir.file("full.stl")).has_value());
}

TEST_P(StlWriterFailure, PathsThatCannotBeOpenedOrConverted)
{
    place_model(store, golden_facet());
    // A lone high surrogate cannot be converted to a narrow path, so opening must fail before any
    // file is made.
    const std::u16string unpaired_surrogate = dir.wide_file("a") + u'\xD800' + u".stl";
    const std::u16string embedded_nul = dir.wide_file("b") + u'\0' + u".stl";
    for (const std::u16string& path : {dir.wide_file("missing/out.stl"), unpaired_surrogate, embedded_nul, std::u16string()}) {
        EXPECT_FALSE((store.*GetParam().write)(path));
    }
    // The embedded NUL must not shorten the path to ".../b" and create that file.
    EXPECT_FALSE(file_bytes(dir.file("b")).has_value());
    // None of these path failures may show a message to the user.
    EXPECT_TRUE(ui.messages.empty());
}

// The third argument names each instance "Text" or "Binary" from StlFormat::name.
INSTANTIATE_TEST_SUITE_P(BothFormats, StlWriterFailure,
                         testing::Values(StlFormat{"Text", &ModelSet::write_stl_ascii},
                                         StlFormat{"Binary", &ModelSet::write_stl_binary}),
                         [](const testing::TestParamInfo<StlFormat>& info) { return info.param.name; });

} // namespace
