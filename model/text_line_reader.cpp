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
        return next_narrow(piece);
    case TextEncoding::utf8:
        return next_utf8(piece);
    case TextEncoding::utf16le:
        return next_utf16(piece);
    }
    return false;
}

bool LineReader::next_narrow(LinePiece& piece)
{
    if (pos_ >= end_)
        return false;
    const char* p = bytes() + pos_;
    const size_t available = end_ - pos_;
    const size_t window = std::min(available, kMaxPieceUnits + 1);
    if (const void* found = std::memchr(p, '\n', window)) {
        const size_t length = static_cast<const char*>(found) - p;
        const size_t text_length = length - (length > 0 && p[length - 1] == '\r' ? 1 : 0);
        if (text_length + 1 <= kMaxPieceUnits) {
            piece = {std::string_view(p, text_length), {}, false};
            pos_ += length + 1;
            return true;
        }
    }
    const size_t take = std::min(available, kMaxPieceUnits);
    piece = {std::string_view(p, take), {}, false};
    pos_ += take;
    return true;
}

bool LineReader::next_utf16(LinePiece& piece)
{
    if (pos_ >= end_)
        return false;
    const char16_t* p = storage_.get() + pos_ / 2;
    const size_t available = (end_ - pos_) / 2;
    const size_t window = std::min(available, kMaxPieceUnits + 1);
    const char16_t* found = std::find(p, p + window, u'\n');
    if (found != p + window) {
        const size_t length = found - p;
        const size_t text_length = length - (length > 0 && p[length - 1] == u'\r' ? 1 : 0);
        if (text_length + 1 <= kMaxPieceUnits) {
            piece = {{}, std::u16string_view(p, text_length), true};
            pos_ += 2 * (length + 1);
            return true;
        }
    }
    const size_t take = std::min(available, kMaxPieceUnits);
    piece = {{}, std::u16string_view(p, take), true};
    pos_ += 2 * take;
    return true;
}

bool LineReader::next_utf8(LinePiece& piece)
{
    if (pending_low_ == 0) {
        if (pos_ >= end_)
            return false;
        // A line of at most 255 bytes with its line feed holds at most 255 units: pass its bytes.
        const char* p = bytes() + pos_;
        const size_t window = std::min(end_ - pos_, kMaxPieceUnits + 1);
        if (const void* found = std::memchr(p, '\n', window)) {
            const size_t length = static_cast<const char*>(found) - p;
            const size_t text_length = length - (length > 0 && p[length - 1] == '\r' ? 1 : 0);
            if (text_length + 1 <= kMaxPieceUnits) {
                piece = {std::string_view(p, text_length), {}, false};
                pos_ += length + 1;
                return true;
            }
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
        while (pending_low_ == 0 && end_ - pos_ >= kLookahead) {
            const char* p = data + pos_;
            const void* found = std::memchr(p, '\n', kMaxPieceUnits + 1);
            if (!found)
                break;
            const size_t length = static_cast<const char*>(found) - p;
            if (length + 1 - (length > 0 && p[length - 1] == '\r' ? 1 : 0) > kMaxPieceUnits)
                break;
            pos_ += length + 1;
            ++count;
        }
        if (!next(piece))
            return count;
        ++count;
    }
}
