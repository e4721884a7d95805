#include "model/text_line_reader.h"

#include "model/utf8_scan.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kUtf8MarkSize = 3;
constexpr size_t kUtf16MarkSize = 2;
// Bytes kept ahead of the read position: the longest piece (255 units of 3-byte UTF-8, or 255
// UTF-16 units) with a carriage return and line feed behind it.
constexpr size_t kLookahead = 1024;
constexpr size_t kMinBlockSize = 4096;

const char* find_line_feed(const char* p, size_t count) { return static_cast<const char*>(std::memchr(p, '\n', count)); }

const char16_t* find_line_feed(const char16_t* p, size_t count)
{
    const char16_t* found = std::find(p, p + count, u'\n');
    return found == p + count ? nullptr : found;
}

// Whether the line at p arrives whole in one read: its line feed lies within the next 256 units
// and the line, a carriage return right before the line feed not counted, takes at most 255
// units with its line feed. Gives the length of its text and the units it takes through the line
// feed.
template <class Unit>
bool whole_line(const Unit* p, size_t available, size_t& text_length, size_t& line_length)
{
    const Unit* found = find_line_feed(p, std::min(available, LineReader::kMaxPieceUnits + 1));
    if (!found)
        return false;
    const size_t length = static_cast<size_t>(found - p);
    text_length = length - (length > 0 && p[length - 1] == Unit('\r') ? 1 : 0);
    line_length = length + 1;
    return text_length + 1 <= LineReader::kMaxPieceUnits;
}

LinePiece piece_of(std::string_view text) { return {text, {}, false}; }
LinePiece piece_of(std::u16string_view text) { return {{}, text, true}; }

} // namespace

LineReader::LineReader(FILE* stream, TextEncoding encoding, size_t block_size)
    : stream_(stream), encoding_(encoding), capacity_(std::max(block_size, kMinBlockSize) & ~size_t{1}),
      storage_(new char16_t[capacity_ / 2])
{
}

bool LineReader::start()
{
    if (std::fseek(stream_, 0, SEEK_SET) != 0)
        return false;
    pos_ = end_ = 0;
    at_end_ = false;
    pending_low_ = 0;
    fill();
    const size_t mark = encoding_ == TextEncoding::utf8      ? kUtf8MarkSize
                        : encoding_ == TextEncoding::utf16le ? kUtf16MarkSize
                                                             : 0;
    pos_ = std::min(mark, end_);
    return true;
}

// Keeps at least kLookahead bytes ahead of pos_ unless the file ends first.
bool LineReader::fill()
{
    if (at_end_ || end_ - pos_ >= kLookahead)
        return true;
    char* data = reinterpret_cast<char*>(storage_.get());
    std::memmove(data, data + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < capacity_ && !at_end_) {
        const size_t got = std::fread(data + end_, 1, capacity_ - end_, stream_);
        end_ += got;
        if (got == 0)
            at_end_ = true;
    }
    // A UTF-16 file's odd last byte is no unit.
    if (at_end_ && encoding_ == TextEncoding::utf16le)
        end_ &= ~size_t{1};
    return !std::ferror(stream_);
}

bool LineReader::next(LinePiece& piece)
{
    if (!fill())
        return false;
    switch (encoding_) {
    case TextEncoding::narrow:
        return next_units<char>(piece);
    case TextEncoding::utf8:
        return next_utf8(piece);
    case TextEncoding::utf16le:
        return next_units<char16_t>(piece);
    }
    return false;
}

// Narrow bytes or UTF-16 units: a whole line, or else the next 255 units of a longer one.
template <class Unit>
bool LineReader::next_units(LinePiece& piece)
{
    if (pos_ >= end_)
        return false;
    const Unit* p = reinterpret_cast<const Unit*>(bytes() + pos_);
    const size_t available = (end_ - pos_) / sizeof(Unit);
    size_t text_length;
    size_t line_length;
    if (!whole_line(p, available, text_length, line_length))
        text_length = line_length = std::min(available, kMaxPieceUnits);
    piece = piece_of(std::basic_string_view<Unit>(p, text_length));
    pos_ += sizeof(Unit) * line_length;
    return true;
}

bool LineReader::next_utf8(LinePiece& piece)
{
    if (pending_low_ == 0) {
        if (pos_ >= end_)
            return false;
        // A line of at most 255 bytes with its line feed holds at most 255 units: pass its bytes.
        const char* p = bytes() + pos_;
        size_t text_length;
        size_t line_length;
        if (whole_line(p, end_ - pos_, text_length, line_length)) {
            piece = piece_of(std::string_view(p, text_length));
            pos_ += line_length;
            return true;
        }
    }
    return decode_utf8_piece(piece);
}

// Decodes up to 255 UTF-16 units of a long line; malformed bytes become U+FFFD one by one.
bool LineReader::decode_utf8_piece(LinePiece& piece)
{
    const char* data = bytes();
    size_t q = pos_;
    size_t units = 0;
    if (pending_low_ != 0) {
        decoded_[units++] = pending_low_;
        pending_low_ = 0;
    }
    while (units < kMaxPieceUnits && q < end_) {
        if (data[q] == '\n') {
            ++q;
            break;
        }
        if (data[q] == '\r' && q + 1 < end_ && data[q + 1] == '\n') {
            ++q;
            continue;
        }
        const Utf8Char c = decode_utf8(std::string_view(data + q, end_ - q));
        q += c.length;
        if (c.code_point >= 0x10000) {
            const char32_t v = c.code_point - 0x10000;
            decoded_[units++] = static_cast<char16_t>(0xD800 + (v >> 10));
            const char16_t low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            if (units == kMaxPieceUnits)
                pending_low_ = low;
            else
                decoded_[units++] = low;
        } else {
            decoded_[units++] = static_cast<char16_t>(c.code_point);
        }
    }
    if (units == 0 && q == pos_)
        return false;
    pos_ = q;
    piece = {{}, std::u16string_view(decoded_, units), true};
    return true;
}

int64_t LineReader::count_pieces()
{
    int64_t count = 0;
    LinePiece piece;
    if (encoding_ == TextEncoding::utf16le) {
        while (next(piece))
            ++count;
        return count;
    }
    // Narrow and UTF-8 text: a line of at most 255 bytes with its line feed is one piece; anything
    // else (a long line, the last line without line feed, the buffer's end) goes through next().
    for (;;) {
        if (!fill())
            return count;
        const char* data = bytes();
        size_t text_length;
        size_t line_length;
        while (pending_low_ == 0 && end_ - pos_ >= kLookahead &&
               whole_line(data + pos_, end_ - pos_, text_length, line_length)) {
            pos_ += line_length;
            ++count;
        }
        if (!next(piece))
            return count;
        ++count;
    }
}
