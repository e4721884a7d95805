#include "model/text_line_reader.h"

#include "model/utf8_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kUtf8MarkSize = 3;
constexpr size_t kUtf16MarkSize = 2;
// Bytes kept ahead of the read position: the longest piece (255 units of 3-byte UTF-8, or 255
// UTF-16 units) with a carriage return and line feed behind it.
constexpr size_t kLookahead = 1024;
constexpr size_t kMinBlockSize = 4096;

// The first unit equal to `unit` in [from, to) of p; `to` when there is none. Bytes are searched
// with memchr; a UTF-16 unit below 0x100 is its low byte at an even offset with a zero byte
// behind it (little-endian units).
size_t find_unit(const char* p, size_t from, size_t to, char unit)
{
    const auto* found = static_cast<const char*>(std::memchr(p + from, unit, to - from));
    return found ? static_cast<size_t>(found - p) : to;
}

size_t find_unit(const char16_t* p, size_t from, size_t to, char16_t unit)
{
    const auto* bytes = reinterpret_cast<const char*>(p);
    for (size_t at = 2 * from; at < 2 * to;) {
        const auto* found = static_cast<const char*>(std::memchr(bytes + at, unit, 2 * to - at));
        if (found == nullptr)
            break;
        at = static_cast<size_t>(found - bytes);
        if (at % 2 == 0 && found[1] == '\0')
            return at / 2;
        ++at;
    }
    return to;
}

// The first line feed or carriage return in [from, to) of p; `to` when there is none.
template <class Unit>
size_t first_line_end(const Unit* p, size_t from, size_t to)
{
    const size_t feed = find_unit(p, from, to, Unit('\n'));
    return find_unit(p, from, feed, Unit('\r'));
}

// Whether a and b, one after the other, make one line end of two units: a carriage return and a
// line feed, or a line feed and a carriage return.
template <class Unit>
bool is_line_end_pair(Unit a, Unit b)
{
    return (a == Unit('\r') && b == Unit('\n')) || (a == Unit('\n') && b == Unit('\r'));
}

// White space that separates tokens.
template <class Unit>
bool is_token_space(Unit unit)
{
    return unit == Unit(' ') || (unit >= Unit('\t') && unit <= Unit('\r'));
}

// Whether the line at p arrives whole in one read: its line end starts within the next 256 units
// and the line takes at most 255 units with its line end (a carriage return dropped before a line
// feed not counted). Gives the length of its text and the units it takes through its line end.
// `available` units follow p; fewer than the lookahead only at the end of the file.
template <class Unit>
bool whole_line(const Unit* p, size_t available, size_t& text_length, size_t& line_length)
{
    const size_t window = std::min(available, LineReader::kMaxPieceUnits + 1);
    for (size_t i = first_line_end(p, 0, window); i < window; i = first_line_end(p, i + 1, window)) {
        const bool followed = i + 1 < available;
        if (p[i] == Unit('\r') && followed && p[i + 1] == Unit('\r'))
            continue; // a carriage return before another stays in the line
        text_length = i;
        line_length = i + (followed && is_line_end_pair(p[i], p[i + 1]) ? 2 : 1);
        return text_length + 1 <= LineReader::kMaxPieceUnits;
    }
    return false;
}

// Units of a piece cut from a line longer than a piece, of which `available` units follow p (more
// than one piece): 255, or fewer so that the piece ends before a token the cut would split.
template <class Unit>
size_t cut_length(const Unit* p, size_t available)
{
    size_t length = std::min(available, LineReader::kMaxPieceUnits);
    if (length == available || is_token_space(p[length - 1]) || is_token_space(p[length]))
        return length;
    size_t start = length;
    while (start > 0 && !is_token_space(p[start - 1]))
        --start;
    return start > 0 ? start : length;
}

LinePiece piece_of(std::string_view text) { return {text, {}, false}; }
LinePiece piece_of(std::u16string_view text) { return {{}, text, true}; }

} // namespace

namespace {

// The read buffer's size: the block, or less for a file that the block would hold with room to
// spare (a stream without a file keeps the block).
size_t buffer_size(int fd, size_t block_size)
{
    struct stat status {};
    if (fd >= 0 && fstat(fd, &status) == 0 && status.st_size >= 0 &&
        static_cast<uint64_t>(status.st_size) < block_size / 2)
        block_size = static_cast<size_t>(status.st_size) + kLookahead;
    return std::max(block_size, kMinBlockSize) & ~size_t{1};
}

} // namespace

LineReader::LineReader(FILE* stream, TextEncoding encoding, size_t block_size)
    : stream_(stream), encoding_(encoding), capacity_(buffer_size(fileno(stream), block_size)),
      storage_(new char16_t[capacity_ / 2])
{
}

LineReader::LineReader(int fd, TextEncoding encoding, size_t block_size)
    : stream_(nullptr), fd_(fd), encoding_(encoding), capacity_(buffer_size(fd, block_size)),
      storage_(new char16_t[capacity_ / 2])
{
}

bool LineReader::start()
{
    if (std::fseek(stream_, 0, SEEK_SET) != 0)
        return false;
    go_to_start(true);
    return true;
}

void LineReader::start_part(uint64_t begin, uint64_t end)
{
    part_offset_ = begin;
    part_end_ = std::max(begin, end);
    read_failed_ = false;
    go_to_start(begin == 0);
}

void LineReader::go_to_start(bool skip_mark)
{
    pos_ = end_ = 0;
    at_end_ = false;
    pending_low_ = 0;
    fill();
    const size_t mark = !skip_mark                           ? 0
                        : encoding_ == TextEncoding::utf8    ? kUtf8MarkSize
                        : encoding_ == TextEncoding::utf16le ? kUtf16MarkSize
                                                             : 0;
    pos_ = std::min(mark, end_);
}

// Reads up to count bytes of the stream or of the part; 0 at the end or on an error.
size_t LineReader::read_more(char* into, size_t count)
{
    if (stream_ != nullptr)
        return std::fread(into, 1, count, stream_);
    count = static_cast<size_t>(std::min<uint64_t>(count, part_end_ - part_offset_));
    for (;;) {
        const ssize_t got = count == 0 ? 0 : ::pread(fd_, into, count, static_cast<off_t>(part_offset_));
        if (got >= 0) {
            part_offset_ += static_cast<uint64_t>(got);
            return static_cast<size_t>(got);
        }
        if (errno != EINTR) {
            read_failed_ = true;
            return 0;
        }
    }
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
        const size_t got = read_more(data + end_, capacity_ - end_);
        end_ += got;
        if (got == 0)
            at_end_ = true;
    }
    // A UTF-16 file's odd last byte is no unit.
    if (at_end_ && encoding_ == TextEncoding::utf16le)
        end_ &= ~size_t{1};
    return stream_ != nullptr ? !std::ferror(stream_) : !read_failed_;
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

// Narrow bytes or UTF-16 units: a whole line, or else the next piece of a longer one.
template <class Unit>
bool LineReader::next_units(LinePiece& piece)
{
    if (pos_ >= end_)
        return false;
    const Unit* p = reinterpret_cast<const Unit*>(bytes() + pos_);
    const size_t available = (end_ - pos_) / sizeof(Unit);
    size_t text_length;
    size_t line_length;
    const bool whole = whole_line(p, available, text_length, line_length);
    if (!whole)
        text_length = line_length = cut_length(p, available);
    piece = piece_of(std::basic_string_view<Unit>(p, text_length));
    piece.ends_line = whole || line_length == available;
    piece.unterminated = !whole && line_length == available;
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

// Decodes the next piece of a long line, up to 255 UTF-16 units; malformed bytes become U+FFFD
// one by one.
bool LineReader::decode_utf8_piece(LinePiece& piece)
{
    const char* data = bytes();
    size_t q = pos_;
    size_t units = 0;
    bool line_ended = false;
    if (pending_low_ != 0) {
        decoded_at_[units] = q;
        decoded_[units++] = pending_low_;
        pending_low_ = 0;
    }
    while (units < kMaxPieceUnits && q < end_) {
        if (data[q] == '\n' || (data[q] == '\r' && (q + 1 == end_ || data[q + 1] != '\r'))) {
            // a line feed (with a carriage return behind it), a carriage return before a line feed,
            // or a carriage return ending the line itself
            q += q + 1 < end_ && is_line_end_pair(data[q], data[q + 1]) ? 2 : 1;
            line_ended = true;
            break;
        }
        const Utf8Char c = decode_utf8(std::string_view(data + q, end_ - q));
        decoded_at_[units] = q;
        q += c.length;
        if (c.code_point >= 0x10000) {
            const char32_t v = c.code_point - 0x10000;
            decoded_[units++] = static_cast<char16_t>(0xD800 + (v >> 10));
            const char16_t low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            if (units == kMaxPieceUnits) {
                pending_low_ = low;
            } else {
                decoded_at_[units] = q;
                decoded_[units++] = low;
            }
        } else {
            decoded_[units++] = static_cast<char16_t>(c.code_point);
        }
    }
    if (units == 0 && q == pos_)
        return false;
    // A piece cut inside a token ends before that token, unless the token fills the piece.
    if (!line_ended && units == kMaxPieceUnits && !is_token_space(decoded_[units - 1]) &&
        (pending_low_ != 0 || (q < end_ && !is_token_space(data[q])))) {
        size_t start = units;
        while (start > 0 && !is_token_space(decoded_[start - 1]))
            --start;
        if (start > 0) {
            units = start;
            q = decoded_at_[start];
            pending_low_ = 0;
        }
    }
    pos_ = q;
    const bool file_ends = q == end_ && pending_low_ == 0;
    piece = {{}, std::u16string_view(decoded_, units), true, line_ended || q == end_, !line_ended && file_ends};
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
