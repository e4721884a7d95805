// Fuzz target: the line reader of the text STL readers in each of its three encodings, and the
// interpretation of the lines. Whatever the bytes: no piece holds more than 255 units or a line
// feed, counting gives as many pieces as reading, and reading through the smallest block gives
// the same pieces as through one block that holds the whole input.
#include "model/stl_text_line.h"
#include "model/text_line_reader.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

struct Piece {
    std::string narrow;
    std::u16string wide;
    bool is_wide;
    bool ends_line;
    bool operator==(const Piece&) const = default;
};

std::vector<Piece> read_pieces(const uint8_t* data, size_t size, TextEncoding encoding, size_t block_size)
{
    // fmemopen wants a buffer of its own it may write to
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FILE* stream = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
    check(stream != nullptr || bytes.empty());
    std::vector<Piece> pieces;
    if (stream == nullptr)
        return pieces;
    LineReader reader(stream, encoding, block_size);
    check(reader.start());
    LinePiece piece;
    while (reader.next(piece)) {
        const size_t units = piece.is_wide ? piece.wide.size() : piece.narrow.size();
        check(units <= LineReader::kMaxPieceUnits);
        check(piece.is_wide ? piece.wide.find(u'\n') == std::u16string_view::npos
                            : piece.narrow.find('\n') == std::string_view::npos);
        // the interpretation of any line ends cleanly
        is_blank_line(piece);
        begins_with_solid(piece);
        parse_facet_line(piece);
        parse_vertex_line(piece);
        pieces.push_back({std::string(piece.narrow), std::u16string(piece.wide), piece.is_wide, piece.ends_line});
    }
    check(reader.start());
    check(reader.count_pieces() == static_cast<int64_t>(pieces.size()));
    std::fclose(stream);
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const TextEncoding encoding : {TextEncoding::narrow, TextEncoding::utf8, TextEncoding::utf16le}) {
        const std::vector<Piece> small_blocks = read_pieces(data, size, encoding, 4096);
        check(read_pieces(data, size, encoding, 2 * size + 4096) == small_blocks);
    }
    return 0;
}
