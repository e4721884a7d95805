#include "model/text_line_reader.h"
#include "model/utf8_scan.h"
#include "tests/model/stl_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace stl_fixtures;

namespace {

// Where two piece lists first differ, for the failure message.
std::string first_difference(const std::vector<std::u16string>& got, const std::vector<std::u16string>& want)
{
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        if (got[i] != want[i])
            return "piece " + std::to_string(i) + ": " + std::to_string(got[i].size()) + " units vs " +
                   std::to_string(want[i].size());
    }
    return std::to_string(got.size()) + " pieces vs " + std::to_string(want.size());
}

bool is_token_space(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

// The pieces a 256-unit line buffer gives for a whole text already in units (bytes, or UTF-16
// units). Line ends first become line feeds, from left to right: a carriage return and a line
// feed, or a line feed and a carriage return, become one; a carriage return before another
// carriage return stays; any other ends the line. Then pieces of at most 255 units end after a
// line feed, or where the 255 units end, moved back before a token they would split; each piece
// without its line feed.
template <class Unit>
std::vector<std::basic_string<Unit>> reference_pieces(const std::basic_string<Unit>& text)
{
    std::basic_string<Unit> units;
    for (size_t i = 0; i < text.size(); ++i) {
        const Unit next = i + 1 < text.size() ? text[i + 1] : Unit(0);
        if (text[i] == Unit('\r') && next == Unit('\r')) {
            units += text[i];
        } else if (text[i] == Unit('\r') || text[i] == Unit('\n')) {
            units += Unit('\n');
            if (next != text[i] && (next == Unit('\r') || next == Unit('\n')))
                ++i;
        } else {
            units += text[i];
        }
    }
    std::vector<std::basic_string<Unit>> pieces;
    size_t start = 0;
    while (start < units.size()) {
        size_t end = start;
        while (end < units.size() && end - start < 255 && units[end] != Unit('\n'))
            ++end;
        const bool feed = end < units.size() && end - start < 255 && units[end] == Unit('\n');
        if (!feed && end < units.size() && !is_token_space(units[end - 1]) && !is_token_space(units[end])) {
            size_t token = end;
            while (token > start && !is_token_space(units[token - 1]))
                --token;
            if (token > start)
                end = token;
        }
        pieces.push_back(units.substr(start, end - start));
        start = end + (feed ? 1 : 0);
    }
    return pieces;
}

// Narrow text with one unit per byte.
std::u16string widen_bytes(std::string_view bytes)
{
    std::u16string out;
    for (char c : bytes)
        out += static_cast<char16_t>(static_cast<uint8_t>(c));
    return out;
}

std::u16string decoded(std::string_view utf8)
{
    std::u16string out;
    while (!utf8.empty()) {
        const Utf8Char c = decode_utf8(utf8);
        if (c.code_point >= 0x10000) {
            out += char16_t(0xD800 + ((c.code_point - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c.code_point - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c.code_point);
        }
        utf8.remove_prefix(c.length);
    }
    return out;
}

// Random lines of 0 to 600 characters, and ASCII lines of 253 to 257 characters: ASCII, blanks, lone carriage returns, NUL, 2-, 3- and
// 4-byte characters, broken UTF-8, ended by LF, CR LF, LF CR or nothing.
std::string random_text(std::mt19937& random)
{
    const char* pieces[] = {"a", "b", " ", "\t", "\r", "1.5", std::string_view("\0", 1).data(), "\u00E9",
                            "\u5F62", "\u3000", "\U0001F600", "\xE3\x80", "\xFF"};
    std::string text;
    const int lines = std::uniform_int_distribution<int>(1, 40)(random);
    for (int l = 0; l < lines; ++l) {
        const int length = std::uniform_int_distribution<int>(0, 600)(random);
        if (length % 3 == 0) { // ASCII lines around the 255-unit boundary
            text += std::string(253 + length % 5, 'x');
            text += length % 2 ? "\n" : length % 4 ? "\r\n" : "\n\r";
            continue;
        }
        for (int i = 0; i < length; ++i) {
            const size_t which = std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random);
            text += which == 6 ? std::string(1, '\0') : std::string(pieces[which]);
        }
        const int end = std::uniform_int_distribution<int>(0, 9)(random);
        text += end < 5 ? "\n" : end < 7 ? "\r\n" : end < 9 ? "\n\r" : "";
    }
    return text;
}

struct Read {
    std::vector<std::u16string> pieces; // every piece in UTF-16 units (narrow text: one unit per byte)
    int64_t counted;
};

Read read_all(std::string bytes, TextEncoding encoding, size_t block_size)
{
    FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    LineReader reader(stream, encoding, block_size);
    Read read;
    reader.start();
    LinePiece piece;
    while (reader.next(piece)) {
        if (piece.is_wide) {
            read.pieces.emplace_back(piece.wide);
        } else if (encoding == TextEncoding::utf8) {
            read.pieces.push_back(decoded(piece.narrow));
        } else {
            read.pieces.push_back(widen_bytes(piece.narrow));
        }
    }
    reader.start();
    read.counted = reader.count_pieces();
    std::fclose(stream);
    return read;
}

TEST(LineReader, PiecesAndCountsMatchAWholeTextReadingAcrossBlockBoundaries)
{
    std::mt19937 random(14122026);
    for (int round = 0; round < 150; ++round) {
        const std::string text = random_text(random);
        const size_t block_size = round % 3 == 0 ? size_t{1} << 20 : 4096 + round;
        SCOPED_TRACE(testing::Message() << "round " << round << ", block " << block_size);

        const auto plain = read_all(encode_text(text, Encoding::plain), TextEncoding::narrow, block_size);
        std::vector<std::u16string> want;
        for (const std::string& piece : reference_pieces(text))
            want.push_back(widen_bytes(piece));
        ASSERT_TRUE(plain.pieces == want) << "plain, " << first_difference(plain.pieces, want);
        ASSERT_EQ(plain.counted, static_cast<int64_t>(want.size())) << "plain";

        const std::vector<std::u16string> wide_want = reference_pieces(decoded(text));
        const auto utf8 = read_all(encode_text(text, Encoding::utf8_bom), TextEncoding::utf8, block_size);
        ASSERT_TRUE(utf8.pieces == wide_want) << "UTF-8, " << first_difference(utf8.pieces, wide_want);
        ASSERT_EQ(utf8.counted, static_cast<int64_t>(wide_want.size())) << "UTF-8";

        // UTF-16LE of the decoded text (broken UTF-8 is U+FFFD there as well).
        std::string utf16 = "\xFF\xFE";
        for (char16_t u : decoded(text)) {
            utf16 += static_cast<char>(u & 0xFF);
            utf16 += static_cast<char>(u >> 8);
        }
        const auto wide = read_all(utf16 + (round % 2 ? "x" : ""), TextEncoding::utf16le, block_size);
        ASSERT_TRUE(wide.pieces == wide_want) << "UTF-16LE, odd last byte " << round % 2 << ", " << first_difference(wide.pieces, wide_want);
        ASSERT_EQ(wide.counted, static_cast<int64_t>(wide_want.size())) << "UTF-16LE";
    }
}

} // namespace
