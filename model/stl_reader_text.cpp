// Text STL readers: the narrow reader (bytes, kind stl_text) and the wide one (UTF-8 or UTF-16LE
// with byte-order mark). They do not parse a grammar: they count the file's lines (pieces of at
// most 255 units, see LineReader), estimate n = lines / 7 facets, size the store once, and then
// expect seven non-blank lines per facet, of which only two kinds are interpreted:
//   solid name                      first line, read once and ignored
//   facet normal nx ny nz           normal
//   outer loop                      skipped
//   vertex x y z                    three times: the vertices
//   endloop / endfacet              skipped
//   endsolid name                   must exist after the last facet; any text but a facet's line,
//                                   which is left of a file cut short or missing lines
// Blank lines after the first are passed over. A file that breaks the pattern fails the read with
// the store as it was. A file that yields no facet but holds other lines than blank ones, "solid"
// and "endsolid" is no model either (binary bytes behind a text head): it fails as well. A normal
// that cannot be used (zero, not finite) gives way to the facet's winding normal (facet_normal.h).
// A large regular file in the narrow encoding is read in parts on several threads with the same
// results (stl_text_parallel.h); smaller files, other streams and the wide encodings in one pass.
#include "model/facet_normal.h"
#include "model/pick_colour_fill.h"
#include "model/stl_read_common.h"
#include "model/stl_text_line.h"
#include "model/stl_text_parallel.h"
#include "model/text_line_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr int64_t kLinesPerFacet = 7;
// From this size on a narrow text file is read in parts on several threads.
constexpr int64_t kParallelTextBytes = int64_t{4} << 20;
constexpr TextSplit kParallelTextSplit{uint64_t{1} << 20, size_t{256} << 10};

// The next line that is not blank; false at the end of the file.
bool next_filled_line(LineReader& lines, LinePiece& line)
{
    while (lines.next(line)) {
        if (!is_blank_line(line))
            return true;
    }
    return false;
}

bool skip_filled_lines(LineReader& lines, int count)
{
    LinePiece line;
    for (int i = 0; i < count; ++i) {
        if (!next_filled_line(lines, line))
            return false;
    }
    return true;
}

// Reads the seven lines of one facet into its 18 floats, with a usable normal.
bool read_facet(LineReader& lines, float* facet)
{
    LinePiece line;
    if (!next_filled_line(lines, line))
        return false;
    const std::optional<glm::vec3> normal = parse_facet_line(line);
    if (!normal || !skip_filled_lines(lines, 1))
        return false;
    for (int vertex = 0; vertex < 3; ++vertex) {
        if (!next_filled_line(lines, line))
            return false;
        const std::optional<glm::vec3> position = parse_vertex_line(line);
        if (!position)
            return false;
        float* out = facet + 6 * vertex;
        out[0] = position->x;
        out[1] = position->y;
        out[2] = position->z;
        out[3] = normal->x;
        out[4] = normal->y;
        out[5] = normal->z;
    }
    keep_or_give_winding_normal(facet);
    return skip_filled_lines(lines, 2);
}

// The reading pass: the store's arrays have room for n facets behind the loaded models.
bool read_facets(ModelSet& store, LineReader& lines, LoadProgress& progress)
{
    LinePiece line;
    if (!lines.start())
        return false;
    lines.next(line); // the "solid" line, whatever it holds
    PickColourFill colours(store, progress.facet_count());
    FacetAppender appender(store);
    int64_t facet = 0;
    for (int64_t block = 0; block < progress.block_count(); ++block) {
        progress.begin_block(block);
        const int64_t facets = progress.facets_in_block(block);
        colours.reach(facet + facets);
        for (int64_t i = 0; i < facets; ++i) {
            if (!read_facet(lines, appender.add()))
                return false;
        }
        facet += facets;
        appender.flush();
    }
    // "endsolid" or any other text; a facet's line here is left of a file cut short or missing lines
    if (!next_filled_line(lines, line) || begins_facet_line(line))
        return false;
    colours.finish();
    return true;
}

// Whether every line after the first is blank or begins with "solid" or "endsolid": what a file
// without facets may hold. A file of other lines but too few for a facet is no model.
bool holds_only_solid_lines(LineReader& lines)
{
    if (!lines.start())
        return false;
    LinePiece piece;
    bool first_line = true;
    bool line_start = true;
    bool named_line = false; // the line's first piece is the first line or begins with a keyword
    while (lines.next(piece)) {
        if (line_start)
            named_line = first_line || begins_with_solid(piece);
        if (!named_line && !is_blank_line(piece) && !begins_with_solid(piece))
            return false;
        line_start = piece.ends_line;
        first_line = first_line && !piece.ends_line;
    }
    return true;
}

// The file's size when the stream reads a regular file; -1 otherwise.
int64_t regular_file_size(FILE* stream)
{
    struct stat status {};
    const int fd = fileno(stream);
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<int64_t>(status.st_size);
}

// Reads the text, in one pass or, for a regular file when split is given, in parts on several
// threads (narrow text only).
bool read_text_stl(ModelSet& store, int32_t index, FILE* stream, TextEncoding encoding, const TextSplit* split)
{
    const int64_t file_size = split != nullptr && encoding == TextEncoding::narrow ? regular_file_size(stream) : -1;
    TextParts parts;
    const bool in_parts = file_size >= 0;
    std::optional<LineReader> lines;
    if (!in_parts)
        lines.emplace(stream, encoding);

    // counting pass
    if (in_parts ? !parts.count(fileno(stream), static_cast<uint64_t>(file_size), *split) : !lines->start())
        return false;
    const int64_t line_count = in_parts ? parts.piece_count() : lines->count_pieces();
    const int64_t n = line_count / kLinesPerFacet;
    store.model_facet_count[index] = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
    if (!facet_count_fits(store.total_facet_count, n))
        return false;

    // reading pass
    LoadProgress progress(*store.ui, n);
    FacetRoom room(store);
    if (!room.reserve(n))
        return false;
    const int64_t loaded = store.total_facet_count;
    if (in_parts)
        room.lengthen(n);
    if (!(in_parts ? parts.read_facets(store, loaded, n, progress) : read_facets(store, *lines, progress))) {
        room.give_back();
        return false;
    }
    if (n == 0) {
        if (!lines)
            lines.emplace(stream, encoding);
        if (!holds_only_solid_lines(*lines)) {
            room.give_back();
            return false;
        }
    }
    return true;
}

} // namespace

bool read_narrow_text_stl(ModelSet& store, int32_t index, FILE* stream, const TextSplit* split)
{
    return read_text_stl(store, index, stream, TextEncoding::narrow, split);
}

bool ModelSet::read_stl_text(int32_t index, FILE* stream)
{
    // Small files and streams of no regular file are read in one pass: splitting them gains nothing.
    const bool large = regular_file_size(stream) >= kParallelTextBytes;
    return read_narrow_text_stl(*this, index, stream, large ? &kParallelTextSplit : nullptr);
}
bool ModelSet::read_stl_text_wide(int32_t index, FILE* stream, StlFileKind kind)
{
    if (kind != stl_text_utf8 && kind != stl_text_utf16le)
        return false;
    // The wide encodings are read in one pass.
    return read_text_stl(*this, index, stream, kind == stl_text_utf8 ? TextEncoding::utf8 : TextEncoding::utf16le,
                         nullptr);
}
