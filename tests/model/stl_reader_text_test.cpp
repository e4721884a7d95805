/*
 * Tests the text STL reader end to end by writing files into a temporary directory and loading
 * them through ModelSet::add_file. The TextReader fixture encodes each text as plain bytes, UTF-8
 * with a mark or UTF-16LE with a mark, and applies one of four line-end styles. It returns the
 * loaded floats or nothing, and checks on each call that the store's invariants hold and that a
 * refusal reports exactly one message. The tests cover line patterns and number texts, the facet
 * count estimated from the line count, what may follow the last facet, files cut at any length,
 * long lines read in pieces of 255 units, a decimal-comma locale and the progress window.
 */
#include "model/model_set.h"
#include "platform/recording_ui.h"
#include "tests/model/stl_fixtures.h"
#include "tests/model/store_checks.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>

using namespace stl_fixtures;

namespace {

// Most tests run each case under every combination of these three encodings and four line ends.
constexpr Encoding kEncodings[] = {Encoding::plain, Encoding::utf8_bom, Encoding::utf16le_bom};
constexpr LineEnd kLineEnds[] = {LineEnd::lf, LineEnd::crlf, LineEnd::cr, LineEnd::lfcr};

// Gives a label for failure messages, so a failing combination can be told apart.
const char* name_of(Encoding encoding)
{
    return encoding == Encoding::plain ? "plain" : encoding == Encoding::utf8_bom ? "UTF-8" : "UTF-16LE";
}

const char* name_of(LineEnd line_end)
{
    return line_end == LineEnd::lf     ? "LF"
           : line_end == LineEnd::crlf ? "CR LF"
           : line_end == LineEnd::cr   ? "CR"
                                       : "LF CR";
}

// The one message the reader must report for each refused file; a loaded file must report none.
const std::u16string kReadFailedMessage = u"STLファイルの読み込みに失敗しました。";

// A first line long enough for every file to pass the 100-byte minimum.
const std::string kSolid = "solid " + std::string(100, 'n') + "\n";

// The seven lines of one facet with the given normal and vertex texts.
std::string facet_text(const std::string& normal, const std::string& v0 = "0 0 0", const std::string& v1 = "1 0 0",
                       const std::string& v2 = "0 1 0")
{
    return " facet normal " + normal + "\n  outer loop\n   vertex " + v0 + "\n   vertex " + v1 + "\n   vertex " + v2 +
           "\n  endloop\n endfacet\n";
}

// One facet whose third vertex line is "vertex 1 2 3.14159" behind `lead`.
std::string facet_with_last_vertex_behind(const std::string& lead)
{
    return " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n" + lead + "vertex 1 2 3.14159\n"
           "  endloop\n endfacet\n";
}

// Leads that put the line's 255-unit boundary inside "3.14159" (3.1 before it, 4159 after it)
// behind tokens, and inside "vertex" behind blanks.
std::string tokens_to_cut_the_number()
{
    // Builds a 241-character lead: "x " is appended until the size reaches 240, then one more
    // blank. "vertex " then ends at 248, "1 " at 250 and "2 " at 252, so "3.14159" starts at unit
    // 252 and the boundary at 255 falls after "3.1".
    std::string lead;
    while (lead.size() < 240)
        lead += "x ";
    return lead + " ";
}
// With 252 blanks, "vertex" occupies units 252 to 257, so the boundary at 255 falls between "ver"
// and "tex".
const std::string kBlanksToCutTheKeyword(252, ' ');

class TextReader : public testing::Test {
protected:
    // Points the store at the recorder, so its messages and progress windows can be checked after
    // each read.
    TextReader() { store.ui = &ui; }

    // Reads text (lines ended by "\n", UTF-8) encoded as asked into a fresh store; the model's
    // 18 floats per facet, or nothing when the read fails.
    std::optional<std::vector<float>> read(const std::string& text, Encoding encoding,
                                           LineEnd line_end = LineEnd::lf)
    {
        // The fixture is reused across many reads in one test, so the store and the recorder are
        // reset first; the messages and progress seen afterwards then belong to this read alone.
        store.clear();
        ui = RecordingUi();
        // Each call overwrites the same file name in the temporary directory.
        const bool loaded = store.add_file(dir.write("text.stl", encode_text(text, encoding, line_end)));
        expect_store_invariants(store);
        // every refusal is told, once
        EXPECT_EQ(ui.messages, loaded ? std::vector<std::u16string>{} : std::vector{kReadFailedMessage});
        if (!loaded)
            return std::nullopt;
        // The store records for model 0 which of the three text kinds it read, and that kind must
        // follow the byte-order mark.
        EXPECT_EQ(store.model_file_kind[0], encoding == Encoding::plain      ? stl_text
                                            : encoding == Encoding::utf8_bom ? stl_text_utf8
                                                                             : stl_text_utf16le);
        // Copies the floats out of the store, so the result stays valid when a later call clears
        // the store.
        return std::vector<float>(store.vertices.begin(), store.vertices.end());
    }

    TempDir dir;
    RecordingUi ui;
    ModelSet store;
};

// The value "%e" text reads back as.
float through_text(float v)
{
    char text[64];
    *std::to_chars(text, text + sizeof text - 1, static_cast<double>(v), std::chars_format::scientific, 6).ptr = 0;
    return std::strtof(text, nullptr);
}

TEST_F(TextReader, EveryEncodingAndLineEndGivesTheSameFacets)
{
    const std::vector<float> sphere = sphere_facets(12, 7);
    // The file carries rounded decimal texts, so each expected float is passed through the same
    // rounding; exact comparison can then be used.
    std::vector<float> expected = sphere;
    for (float& v : expected)
        v = through_text(v);
    for (Encoding encoding : kEncodings) {
        for (LineEnd line_end : kLineEnds) {
            const auto facets = read(text_stl(sphere), encoding, line_end);
            ASSERT_TRUE(facets) << name_of(encoding) << ", " << name_of(line_end);
            EXPECT_TRUE(same_floats(*facets, expected)) << name_of(encoding) << ", " << name_of(line_end);
        }
    }
    // Pick ids restart with the model, as in the binary reader.
    EXPECT_EQ(store.pick_colour_b[9 * 1], 1.0f / 255.0f);
    EXPECT_EQ(store.section_pick_colour_b[6 * 2], 2.0f / 255.0f);
}

// The text with every line feed replaced by `line_end`.
std::string with_line_ends(const std::string& text, const std::string& line_end)
{
    // Copies the text one character at a time and puts the given sequence in place of each line
    // feed; the line feed of kSolid is replaced too.
    std::string out;
    for (char c : text)
        out += c == '\n' ? line_end : std::string(1, c);
    return out;
}

TEST_F(TextReader, FacetCountIsEstimatedFromTheLines)
{
    // One first line, fourteen facet lines and the endsolid line make 16 lines. The cases agree
    // with an estimate of the line count divided by seven, rounded down: 16 + 4 = 20 lines still
    // give 2, but 16 + 5 = 21 give 3, and the read is refused.
    const std::string two = kSolid + facet_text("0 0 1") + facet_text("0 0 -1") + "endsolid\n";
    const struct {
        int extra_blank_lines;
        bool loads;
    } cases[] = {{0, true}, {4, true}, {5, false}, {11, false}, {12, false}};
    for (const auto& c : cases) {
        for (Encoding encoding : kEncodings) {
            // CR CR LF, as text written through a text-mode stream twice: one carriage return
            // stays in each line, which counts as before; LF CR is one line end as CR LF is
            for (const std::string line_end : {"\n", "\r\n", "\r\r\n", "\n\r"}) {
                // The line ends are built into the text here, and read is left at its default line
                // end.
                const std::string text = with_line_ends(two + std::string(c.extra_blank_lines, '\n'), line_end);
                const auto facets = read(text, encoding);
                EXPECT_EQ(facets.has_value(), c.loads)
                    << c.extra_blank_lines << " " << name_of(encoding) << " " << line_end.size();
                if (facets) {
                    EXPECT_EQ(store.model_facet_count[0], 2);
                }
            }
        }
    }
    // A file holding only solid and endsolid loads as a model with zero facets rather than being
    // refused.
    const auto empty = read(kSolid + "endsolid\n", Encoding::plain);
    ASSERT_TRUE(empty);
    EXPECT_EQ(store.model_facet_count[0], 0);
}

TEST_F(TextReader, LinePatternsAndNumberTexts)
{
    const std::string end = "endsolid\n";
    const struct {
        const char* what;
        std::string body;
        std::optional<std::vector<float>> normal_and_first_vertex; // empty: the read fails
    } cases[] = {
        {"standard", facet_text("1 2 3", "4 5 6"), {{1, 2, 3, 4, 5, 6}}},
        {"blank lines inside", " facet normal 1 2 3\n\n \t\n  outer loop\n\n   vertex 4 5 6\n   vertex 1 0 0\n"
                               "   vertex 0 1 0\n  endloop\n endfacet\n",
         {{1, 2, 3, 4, 5, 6}}},
        {"tabs and runs of blanks", facet_text("\t1   2\t\t3  ", " 4 \t 5 6 "), {{1, 2, 3, 4, 5, 6}}},
        {"fourth number and a word", facet_text("1 2 3 9 word", "4 5 6 7"), {{1, 2, 3, 4, 5, 6}}},
        {"tokens before and between the keywords",
         "x facet y z normal 1 2 3\n outer loop\n v vertex 4 5 6\n vertex 1 0 0\n vertex 0 1 0\n endloop\n endfacet\n",
         {{1, 2, 3, 4, 5, 6}}},
        {"other text on the skipped lines",
         " facet normal 1 2 3\n anything\n vertex 4 5 6\n vertex 1 0 0\n vertex 0 1 0\n what\n ever\n",
         {{1, 2, 3, 4, 5, 6}}},
        {"trailing characters", facet_text("1.5abc 1,5 2e1x", "-.5 0x1p3 +2"), {{1.5f, 1, 20, -0.5f, 8, 2}}},
        // a normal that cannot be used gives way to the winding normal of the vertices
        {"infinity and NaN", facet_text("inf -INFINITY 0", "0 0 0"), {{0, 0, 1, 0, 0, 0}}},
        // a coordinate is wholly a number; a normal keeps its leading one, as old exporters need
        {"decimal commas in a vertex", facet_text("0 0 1", "0,5 0,5 0,5"), std::nullopt},
        {"decimal comma in the last coordinate of the last vertex", facet_text("0 0 1", "0 0 0", "1 0 0", "0 1 0,5"),
         std::nullopt},
        {"letters after a coordinate", facet_text("0 0 1", "4 5 6abc"), std::nullopt},
        {"normal of an old exporter", facet_text("-1.#IND00e+000 -1.#IND00e+000 1.#QNAN0e+000", "4 5 6"),
         {{-1, -1, 1, 4, 5, 6}}},
        {"decimal commas in the normal", facet_text("0,5 0,5 1,5", "4 5 6"), {{0, 0, 1, 4, 5, 6}}},
        {"NUL right after a coordinate", facet_text("0 0 1", std::string("4 5 6\0,5", 9)), {{0, 0, 1, 4, 5, 6}}},
        {"subnormal of from_chars is checked", facet_text("1 -0 1e-37", "0.0 0e5 -0.000"), {{1, -0.0f, 1e-37f, 0, 0, -0.0f}}},
        {"capital keyword", facet_text("1 2 3").replace(1, 5, "FACET"), std::nullopt},
        {"capital first letter", facet_text("1 2 3").replace(17, 6, "Vertex"), std::nullopt},
        {"two numbers", facet_text("1 2"), std::nullopt},
        {"not a number", facet_text("1 2 abc"), std::nullopt},
        {"overflow", facet_text("1 2 1e39"), std::nullopt},
        {"underflow to zero and to subnormals", facet_text("1e-46 -1e-50 1", "1.175494e-38 1e-40 1.401298e-45"),
         {{0, -0.0f, 1, 1.175494e-38f, 1e-40f, 0x1p-149f}}},
        {"NUL ends the line", facet_text(std::string("1 2", 3) + '\0' + " 3"), std::nullopt},
        {"Unicode spaces at the ends", "\u3000\u2003facet normal 1 2 3\u3000\n\u3000\n outer loop\n vertex 4 5 6\n"
                                       " vertex 1 0 0\n vertex 0 1 0\n endloop\n endfacet\n",
         {{1, 2, 3, 4, 5, 6}}},
        {"Unicode spaces right after the last coordinates", facet_text("0 0 1", "4 5 6\u3000", "1 0 0\u2003\u3000"),
         {{0, 0, 1, 4, 5, 6}}},
        {"Unicode space inside a coordinate's token", facet_text("0 0 1", "4 5 6\u3000x"), std::nullopt},
        {"no-break space is no white space", "\u00A0facet normal 1 2 3\n outer loop\n vertex 4 5 6\n vertex 1 0 0\n"
                                             " vertex 0 1 0\n endloop\n endfacet\n",
         std::nullopt},
    };
    // Every case must give the same answer under all twelve combinations of encoding and line end.
    for (const auto& c : cases) {
        for (Encoding encoding : kEncodings) {
            for (LineEnd line_end : kLineEnds) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << name_of(encoding)
                                                << ", " << name_of(line_end));
                const auto facets = read(kSolid + c.body + end, encoding, line_end);
                // ASSERT ends the whole test at the first combination whose success or refusal
                // differs from the case.
                ASSERT_EQ(facets.has_value(), c.normal_and_first_vertex.has_value());
                if (!facets)
                    continue;
                const std::vector<float>& want = *c.normal_and_first_vertex;
                // Each facet holds three vertices of six floats each, a position followed by a
                // normal. Indices 3 to 5 are therefore the facet normal and 0 to 2 the first
                // vertex, reordered here to match the case's normal-then-vertex list.
                const std::vector<float> got = {(*facets)[3], (*facets)[4], (*facets)[5],
                                                (*facets)[0], (*facets)[1], (*facets)[2]};
                EXPECT_TRUE(same_floats(got, want));
            }
        }
    }
}

TEST_F(TextReader, NoFacetButOtherLinesIsRefusedWithTheMessage)
{
    // bytes that are no text, with line feeds among them, behind a head that looks like text
    std::string binary;
    // Three hundred bytes computed from the index, covering values that are not text, among them
    // some line feeds.
    for (int i = 0; i < 300; ++i)
        binary += static_cast<char>((i * 97 + 13) % 256);
    // A UTF-16LE mark followed by "so" as two 16-bit units, so the head looks like text.
    std::string utf16 = std::string("\xFF\xFEs\0o\0", 6);
    // After each 100-byte chunk, a line feed is added as one 16-bit unit; the 300 bytes give three
    // such line ends.
    for (size_t i = 0; i < binary.size(); i += 100)
        utf16 += binary.substr(i, 100) + std::string("\n\0", 2); // a few line feeds as UTF-16 units
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"UTF-8 mark, so and binary bytes", "\xEF\xBB\xBFso" + binary, false},
        {"UTF-16LE mark, so and binary bytes", utf16, false},
        {"solid and binary bytes", "solid" + binary, false},
        {"a comment between solid and endsolid", kSolid + "comment\nendsolid\n", false},
        {"solid and endsolid only", kSolid + "endsolid\n", true},
        {"keywords in capitals, blank lines, a second solid", kSolid + "\n  SOLID b\n EndSolid b\n\nendsolid\n", true},
        {"a long endsolid line", kSolid + "endsolid " + std::string(300, 'e') + "\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.clear();
        ui = RecordingUi();
        // Cases run directly through add_file rather than read(), because some bytes here are
        // already encoded and the file kind is not checked.
        EXPECT_EQ(store.add_file(dir.write("no_facet.stl", c.bytes)), c.loads);
        expect_store_invariants(store);
        if (c.loads) {
            EXPECT_EQ(store.model_facet_count[0], 0);
            EXPECT_TRUE(ui.messages.empty());
        } else {
            // A refused file leaves no model behind, not even an empty one.
            EXPECT_EQ(store.model_count, 0);
            EXPECT_EQ(ui.messages, std::vector{kReadFailedMessage});
        }
    }
}

TEST_F(TextReader, EndOfFileWhereALineIsExpectedFails)
{
    // The facet is complete, but no line follows it.
    const std::string body = kSolid + facet_text("0 0 1");
    for (Encoding encoding : kEncodings) {
        EXPECT_FALSE(read(body, encoding)) << "no endsolid, " << name_of(encoding);
        // Blank lines after the last facet count as nothing, so the file still ends where a line
        // is expected.
        EXPECT_FALSE(read(body + "\n \n", encoding)) << "only blank lines after, " << name_of(encoding);
        // Any non-facet text on the last line is enough, even without a line feed after it.
        EXPECT_TRUE(read(body + "x", encoding)) << "last line without line feed, " << name_of(encoding);
    }
}

// A text file of the facets with the shortest number texts ("0", "-1").
std::string short_text_stl(const std::vector<float>& facets)
{
    // Joins three consecutive floats, starting at the given index, with blanks. to_chars without a
    // format writes the shortest text that reads back exactly, such as "0" or "-1".
    auto numbers = [&](size_t at) {
        std::string text;
        for (size_t i = at; i < at + 3; ++i) {
            char number[32];
            text += std::string(i == at ? "" : " ") +
                    std::string(number, std::to_chars(number, number + sizeof number, facets[i]).ptr);
        }
        return text;
    };
    std::string text = "solid short\n";
    for (size_t f = 0; f < facet_count(facets); ++f)
        text += facet_text(numbers(18 * f + 3), numbers(18 * f), numbers(18 * f + 6), numbers(18 * f + 12));
    return text + "endsolid short\n";
}

TEST_F(TextReader, WhatFollowsTheLastFacetIsAnyTextButAFacetsLine)
{
    const struct {
        const char* after;
        bool loads;
    } cases[] = {
        {"endsolid name\n", true},
        {"endsolid", true},
        {"anything else\n", true},
        {"FACET normal 0 0 1\n", true},
        {"fac\n", true},
        {"end", true}, // may be left of "endsolid"
        {"\u0166ac", true}, // "Ŧ", U+0166, is no "f"
        {"  facet normal 0 0 1\n", false},
        {"outer loop\n", false},
        {"\t vertex 1 2 3", false},
        {"endloop\n", false},
        {"endfacet", false},
        {" fac", false}, // the file stops inside the keyword
        {"endf", false},
        {"ve", false},
    };
    for (const auto& c : cases) {
        for (Encoding encoding : kEncodings) {
            for (LineEnd line_end : kLineEnds) {
                SCOPED_TRACE(testing::Message() << testing::PrintToString(c.after) << ", " << name_of(encoding) << ", "
                                                << name_of(line_end));
                const auto facets = read(kSolid + facet_text("0 0 1") + c.after, encoding, line_end);
                EXPECT_EQ(facets.has_value(), c.loads);
            }
        }
    }
}

TEST_F(TextReader, AFileCutAnywhereIsRefusedOrGivesEveryFacet)
{
    // Shortest texts keep the file small, since the test loads it once for every possible cut
    // length.
    const std::string cube = short_text_stl(unit_cube_facets());
    const struct {
        Encoding encoding;
        LineEnd line_end;
    } files[] = {{Encoding::plain, LineEnd::lf}, {Encoding::plain, LineEnd::crlf}, {Encoding::utf8_bom, LineEnd::lf},
                 {Encoding::utf16le_bom, LineEnd::lf}};
    for (const auto& [encoding, line_end] : files) {
        const std::string bytes = encode_text(cube, encoding, line_end);
        // Starts at 100 bytes, the minimum size, and stops one byte short of the whole file. Each
        // cut must either be refused with the one message or give all 12 facets, never a partial
        // model.
        for (size_t length = 100; length < bytes.size(); ++length) {
            SCOPED_TRACE(testing::Message() << name_of(encoding) << ", " << name_of(line_end) << ", cut at " << length);
            store.clear();
            ui = RecordingUi();
            const bool loaded = store.add_file(dir.write("cut.stl", bytes.substr(0, length)));
            expect_store_invariants(store);
            if (loaded) {
                EXPECT_EQ(store.model_facet_count[0], 12);
                EXPECT_TRUE(ui.messages.empty());
            } else {
                EXPECT_EQ(ui.messages, std::vector{kReadFailedMessage});
            }
        }
    }
}

TEST_F(TextReader, LongLinesArriveInPiecesOf255Units)
{
    // The first line's piece from unit 255 on is read as the first facet line.
    auto split_first_line = [](const std::string& padded_to) {
        // The facet line is joined directly to the padding, so it begins on the first line at the
        // padding's length.
        return padded_to + "facet normal 7 8 9\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n   vertex 0 1 0\n"
                           "  endloop\n endfacet\nendsolid\n";
    };
    // "solid" plus 250 characters is 255 units, so the facet line begins exactly in the second
    // piece and is read. With 254 units it begins inside the first piece and the file is refused.
    const std::string pad255 = "solid" + std::string(250, 'x');
    const std::string pad254 = "solid" + std::string(249, 'x');
    const std::string four_blank_lines = "\n\n\n\n";
    // Four blank lines lift the count to 13 lines, seven times one facet plus six, so the estimate
    // still gives one facet.
    const std::string standard = facet_text("0 0 1") + "endsolid\n" + four_blank_lines; // 7k + 6 lines
    // The name holds 100 characters of three bytes each. As plain bytes the line is 6 + 300 = 306
    // units, longer than one piece; both marked encodings count it as 106 units, which fits. This
    // shows that their pieces are counted in UTF-16 units.
    const std::string wide_name = "solid " + [] {
        std::string name;
        for (int i = 0; i < 100; ++i)
            name += "\u5F62";
        return name;
    }();
    const struct {
        const char* what;
        std::string text;
        bool plain, wide; // loads as plain text; loads as UTF-8 and UTF-16LE
    } cases[] = {
        {"first line of 255 units then a facet line", split_first_line(pad255), true, true},
        {"first line of 254 units then a facet line", split_first_line(pad254), false, false},
        {"first line of 255 units with its line feed", pad254 + "\n" + standard, true, true},
        {"first line of 256 units with its line feed", pad255 + "\n" + standard, false, false},
        {"100 characters of 3 bytes: pieces count units", wide_name + "\n" + standard, false, true},
        {"surrogate pair split at unit 255", split_first_line(pad254 + "\U0001F600"), false, false},
        {"surrogate pair ending at unit 255", split_first_line(pad254.substr(0, 253) + "\U0001F600"), false, true},
        // a piece ends before the token it would cut: a number is never read cut short
        {"last vertex line cut inside its last number",
         kSolid + facet_with_last_vertex_behind(tokens_to_cut_the_number()) + "endsolid\n", false, false},
        {"indented last vertex line cut inside its keyword",
         kSolid + facet_with_last_vertex_behind(kBlanksToCutTheKeyword) + "endsolid\n", true, true},
    };
    for (const auto& c : cases) {
        // (lines ended by a carriage return alone hold no blank lines: the counts differ)
        for (LineEnd line_end : {LineEnd::lf, LineEnd::crlf}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << name_of(line_end));
            EXPECT_EQ(read(c.text, Encoding::plain, line_end).has_value(), c.plain) << "plain";
            EXPECT_EQ(read(c.text, Encoding::utf8_bom, line_end).has_value(), c.wide) << "UTF-8";
            EXPECT_EQ(read(c.text, Encoding::utf16le_bom, line_end).has_value(), c.wide) << "UTF-16LE";
        }
    }
    // The normal's x sits at index 3 of the first facet, so a 7 shows that the facet line was
    // taken from the second piece.
    const auto facets = read(split_first_line(pad255), Encoding::utf16le_bom, LineEnd::crlf);
    ASSERT_TRUE(facets);
    EXPECT_EQ((*facets)[3], 7.0f);
    for (Encoding encoding : kEncodings) {
        // Index 14 is the z of the third position; 3.14159 shows that the keyword cut at unit 255
        // did not lose the number.
        const auto indented = read(kSolid + facet_with_last_vertex_behind(kBlanksToCutTheKeyword) + "endsolid\n", encoding);
        ASSERT_TRUE(indented) << name_of(encoding);
        EXPECT_EQ((*indented)[14], 3.14159f) << name_of(encoding);
    }
}

TEST_F(TextReader, DecimalCommaLocaleReadsTheSameValues)
{
    // The text uses decimal points and exponents, which a decimal-comma locale would read
    // differently if the reader followed the locale.
    const std::string text = kSolid + facet_text("0.5 -1.25 3e-1", "1.5 2.75 1e3") + "endsolid\n";
    const auto in_c = read(text, Encoding::plain);
    ASSERT_TRUE(in_c);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup generates it)";
    const auto in_de = read(text, Encoding::plain);
    const auto in_de_wide = read(text, Encoding::utf16le_bom);
    // The C locale is restored before any ASSERT, so an early exit cannot leave the process in the
    // German locale for later tests.
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(in_de && in_de_wide);
    EXPECT_TRUE(same_floats(*in_de, *in_c));
    EXPECT_TRUE(same_floats(*in_de_wide, *in_c));
    // Index 0 is the x of the first vertex, written as "1.5".
    EXPECT_EQ((*in_c)[0], 1.5f);
}

TEST_F(TextReader, ProgressWindowFollowsTheEstimateAndClosesOnFailure)
{
    std::string many = kSolid;
    const std::string facet = facet_text("0 0 1");
    // 100,001 facets make the count text need a thousands separator.
    for (int i = 0; i < 100'001; ++i)
        many += facet;
    const auto loaded = read(many + "endsolid\n", Encoding::plain);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(ui.progress.size(), 1u);
    EXPECT_EQ(ui.progress[0].count_text, u"100,001 facets");
    ASSERT_EQ(ui.progress[0].positions.size(), 101u);
    EXPECT_EQ(ui.progress[0].positions[2], 1);
    EXPECT_EQ(ui.progress[0].positions.back(), 99);
    EXPECT_TRUE(ui.progress[0].closed);
    // Checks that the pick colours of all 100,001 facets are set correctly in the loaded model.
    EXPECT_EQ(wrong_pick_colours(store, 0, 100'001), 0u);

    // Puts "FACET" in place of "facet" at the start of the 50,001st facet. Capital keywords are
    // refused, so this read fails about halfway through.
    many.replace(kSolid.size() + 50'000 * facet.size(), 6, " FACET");
    EXPECT_FALSE(read(many + "endsolid\n", Encoding::utf8_bom));
    ASSERT_EQ(ui.progress.size(), 1u);
    // The progress window advanced about halfway before the failure and must still have been
    // closed.
    EXPECT_EQ(ui.progress[0].positions.size(), 51u);
    EXPECT_TRUE(ui.progress[0].closed);
}

} // namespace
