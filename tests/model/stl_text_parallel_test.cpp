// The narrow text reader in parts on several threads against the one-pass reader on the same file:
// the same success, the same facets, pick colours and count, the same progress positions and
// messages, wherever the parts are split.
#include "tests/model/stl_fixtures.h"
#include "tests/model/read_outcome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>

using namespace stl_fixtures;

// How gtest prints an outcome that differs.
void PrintTo(const ReadOutcome& outcome, std::ostream* out)
{
    *out << (outcome.read ? "read " : "refused ") << outcome.facet_count << " facets, " << outcome.progress.size()
         << " progress windows";
    for (const std::vector<int>& positions : outcome.progress)
        *out << " [" << positions.size() << " positions, last " << (positions.empty() ? -1 : positions.back()) << "]";
    *out << ", " << outcome.messages.size() << " messages";
}

namespace {

using Outcome = ReadOutcome;

class ParallelTextReader : public testing::Test {
protected:
    // Reads the file written last as the second model of a store holding the unit cube, in parts
    // when split is given, else in one pass.
    Outcome read(const TextSplit* split)
    {
        RecordingUi ui;
        ModelSet store;
        store.ui = &ui;
        EXPECT_TRUE(store.add_file(cube));
        return read_text_outcome(store, ui, 1, dir.file("text.stl"), split);
    }

    void write(const std::string& bytes) { dir.write("text.stl", bytes); }

    TempDir dir;
    const std::u16string cube = dir.write("cube.stl", binary_stl_bytes(unit_cube_facets()));
};

// Splits from one line per part to a part for the whole file, with the smallest read buffer.
constexpr TextSplit kSplits[] = {{1, 4096}, {2, 4096}, {3, 4096}, {7, 4096}, {40, 4096}, {97, 4096}, {1000, 4096},
                                 {uint64_t{1} << 30, 4096}};

std::string facet_lines(const std::string& normal, const std::string& vertex = "vertex 1 2 3")
{
    return "facet normal " + normal + "\nouter loop\n" + vertex + "\nvertex 4 5 6\nvertex -7e-3 8.5 9\nendloop\nendfacet\n";
}

// Facets 0 to count - 1 with the normal "i 0.5 -i".
std::string facets(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += facet_lines(std::to_string(i) + " 0.5 -" + std::to_string(i));
    return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(ParallelTextReader, SameOutcomeAsOnePassForEverySplit)
{
    const std::string solid = "solid parts\n";
    const std::string end = "endsolid parts\n";
    const std::string tokens(300, 'x');
    auto two_of_nine = [&](const std::string& from, const std::string& to) {
        return solid + replaced(facets(2), from, to) + facets(7) + end;
    };
    const struct {
        const char* what;
        std::string text;
        bool reads;
    } cases[] = {
        {"plain", solid + facets(12) + end, true},
        {"sphere as printed", text_stl(sphere_facets(5, 4), "sphere"), true},
        {"CR LF", encode_text(solid + facets(9) + end, Encoding::plain, LineEnd::crlf), true},
        {"lone CR: no line feed at all", encode_text(solid + facets(9) + end, Encoding::plain, LineEnd::cr), true},
        {"lone CR and LF mixed", replaced(solid + facets(9) + end, "loop\n", "loop\r"), true},
        {"LF CR", encode_text(solid + facets(9) + end, Encoding::plain, LineEnd::lfcr), true},
        {"LF CR and CR LF mixed, a blank line of each",
         solid + replaced(facets(2), "vertex 4 5 6\n", "vertex 4 5 6\n\r\n\r") + replaced(facets(1), "\n", "\r\n") +
             facets(6) + end,
         true},
        {"CR CR LF", replaced(solid + facets(9) + end, "\n", "\r\r\n"), true},
        // two changed facets of nine: at most six more pieces keep the count at nine facets
        {"CR after a line feed at a part's end", two_of_nine("endfacet\n", "endfacet\n\r"), true},
        // 27 blank lines: 4 facets more expected than there are
        {"blank lines between and in facets", replaced(solid + facets(9) + end, "outer loop\n", "outer loop\n\n \t\n\v\n"),
         false},
        {"a few blank lines", two_of_nine("endfacet\n", "endfacet\n \r\n"), true},
        {"blank first line taken as the solid line", "\n" + facets(9) + end, true},
        {"facet line on the first line", facets(9) + end, false},
        {"line of a NUL and text: blank", two_of_nine("endloop\n", std::string("endloop\n\0junk\n", 14)), true},
        {"long lines cut into pieces",
         replaced(solid + facets(9) + end, "facet normal", "facet x " + std::string(260, ' ') + " normal"), false},
        {"long lines cut into pieces: a blank one", two_of_nine("endfacet\n", "endfacet" + std::string(400, ' ') + "\n"),
         true},
        {"long line cut before its keyword", two_of_nine("vertex 4", std::string(250, ' ') + "vertex 4"), true},
        {"long lines cut into pieces, numbers behind long tokens",
         solid + replaced(facets(20), "vertex 4", tokens + " " + tokens + " vertex 4") + end, false},
        {"lines after endsolid", solid + facets(12) + end + "facet normal bad\n\nvertex\n", true},
        {"too few lines: the last facet without endfacet and endsolid",
         solid + facets(10).substr(0, facets(10).size() - 9), false},
        {"too few lines from blank ones", solid + facets(9) + end + "\n\n\n\n\n\n\n", false},
        {"bad vertex in the last facet", solid + facets(11) + facet_lines("0 0 1", "vertex 1 2 no") + end, false},
        {"bad normal in the first facet", solid + facet_lines("0 x 1") + facets(11) + end, false},
        {"two bad facets", solid + facets(3) + facet_lines("0 x 1") + facets(4) + facet_lines("y") + facets(3) + end,
         false},
        {"endsolid missing", solid + facets(12), false},
        {"only solid lines", "solid a\n\nendsolid a\n  solid b\nendsolid b\nsolid c\n", true},
        {"no facet but other lines", "solid a\nendsolid a\nsolid\nnonsense\n\n\n\n\n", false},
    };
    for (const auto& c : cases) {
        write(c.text);
        const Outcome one_pass = read(nullptr);
        EXPECT_EQ(one_pass.read, c.reads) << c.what;
        for (const TextSplit& split : kSplits)
            EXPECT_EQ(read(&split), one_pass) << c.what << ", parts of " << split.part_bytes << " bytes";
    }
}

TEST_F(ParallelTextReader, PartBordersAfterEveryLineFeed)
{
    // Each part size puts borders after other line feeds; together they take every one of them,
    // including those inside CR LF, LF CR, CR CR LF and blank-line runs, and runs of alternating
    // carriage returns and line feeds, whose line ends depend on where the run begins.
    const std::string texts[] = {
        "solid x\r\n" + replaced(facets(3), "outer loop\n", "outer loop\r\r\n\n") + "endsolid\r",
        "solid x\n\r" + replaced(facets(3), "\n", "\n\r") + "endsolid\n\r",
        // 7 n + 6 pieces: one more from a border in the wrong place, and the read fails
        "solid x\n\n" + replaced(facets(1), "endloop\n", "endloop\n\r\n\r") +
            replaced(facets(1), "outer loop\n", "outer loop\r\n\r\n") + facets(1) + "endsolid\n\r\r",
        "solid x\n\r\n" + replaced(facets(1), "endfacet\n", "endfacet\n\r\n\r\n") + facets(2) + "endsolid\r\n\r",
    };
    for (const std::string& text : texts) {
        write(text);
        const Outcome one_pass = read(nullptr);
        ASSERT_TRUE(one_pass.read) << testing::PrintToString(text);
        for (uint64_t part_bytes = 1; part_bytes <= text.size(); ++part_bytes) {
            const TextSplit split{part_bytes, 4096};
            EXPECT_EQ(read(&split), one_pass) << testing::PrintToString(text) << ", parts of " << part_bytes << " bytes";
        }
    }
}

TEST_F(ParallelTextReader, AFileShorterThanItsSizeIsSplitAndCountedAsItIs)
{
    // The file lost bytes after its size was taken (a program rewriting it): the search for the
    // parts' borders meets its end early, with a line feed last or a line cut short.
    const std::string start = "solid short\n" + facets(3);
    for (const std::string& text : {start + "endsolid short\n", start + "end"}) {
        write(text);
        const int fd = ::open(dir.file("text.stl").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        TextParts as_it_is;
        ASSERT_TRUE(as_it_is.count(fd, text.size(), TextSplit{1, 4096}));
        // A search that does not end is ended by the alarm.
        EXPECT_EXIT(
            {
                alarm(10);
                bool same = true;
                for (const uint64_t part_bytes : {1, 40, 4094}) {
                    TextParts parts;
                    same = same && parts.count(fd, text.size() + 5000, TextSplit{part_bytes, 4096}) &&
                           parts.piece_count() == as_it_is.piece_count();
                }
                std::exit(same ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << testing::PrintToString(text);
        ::close(fd);
    }
}

TEST_F(ParallelTextReader, EveryCutOfAFileGivesTheOnePassOutcome)
{
    const std::string text = "solid cut\n" + facets(3) + "endsolid cut\n";
    for (size_t length = 1; length < text.size(); ++length) {
        write(text.substr(0, length));
        const Outcome one_pass = read(nullptr);
        for (const TextSplit& split : {TextSplit{1, 4096}, TextSplit{40, 4096}})
            EXPECT_EQ(read(&split), one_pass) << "cut at " << length << ", parts of " << split.part_bytes << " bytes";
    }
}

TEST_F(ParallelTextReader, ProgressPositionsOfALargeFileUpToWhereItFails)
{
    // 150,000 facets: a progress window of 151 blocks; parts of 64 KiB end inside blocks.
    const int kFacets = 150'000;
    std::string body;
    for (int i = 0; i < kFacets; ++i)
        body += facet_lines("0 0 1");
    const size_t facet_size = facet_lines("0 0 1").size();
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"read", "solid big\n" + body + "endsolid big\n"},
        {"bad vertex in facet 77,777",
         "solid big\n" + body.substr(0, 77'777 * facet_size) + facet_lines("0 0 1", "vertex 1 2") +
             body.substr(77'778 * facet_size) + "endsolid big\n"},
        {"lines end in facet 123,456", "solid big\n" + body.substr(0, 123'456 * facet_size + 20) + std::string(70, '\n')},
        {"endsolid missing", "solid big\n" + body},
    };
    for (const auto& c : cases) {
        write(c.text);
        const Outcome one_pass = read(nullptr);
        ASSERT_EQ(one_pass.progress.size(), 1u) << c.what;
        const TextSplit split{64 << 10, 64 << 10};
        EXPECT_EQ(read(&split), one_pass) << c.what;
    }
}

} // namespace
