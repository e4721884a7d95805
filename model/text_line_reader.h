// Line reader of the text STL readers. It reads a file in large blocks and hands out lines the way
// a 256-unit line buffer does: a read returns at most 255 units and stops after a line end, so
// that a longer line arrives in pieces and each piece counts as a line. Units are bytes for the
// narrow encoding and UTF-16 code units for the two encodings with byte-order mark. The mark is
// skipped.
//
// Line ends: a line feed; a carriage return right before a line feed is dropped first, as text
// mode does, and so is one right after a line feed (lines ended by LF CR). A carriage return
// followed by neither (or by the end of the file) ends a line by itself, as older tools write
// them; one followed by another carriage return stays in the line, so that lines ended by
// CR CR LF read as they always have.
//
// A piece of a long line never ends inside a token (a run of units other than blank, tab, line
// feed, vertical tab, form feed and carriage return): it ends before that token, which starts the
// next piece, so that no number is read cut short. Only a token of 255 units or more is cut.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

enum class TextEncoding { narrow, utf8, utf16le };

// One piece of a line, without its line feed: narrow bytes, or UTF-16 units when `is_wide`. UTF-8
// pieces come as their bytes when they cannot be split (at most 255 bytes with the line feed) and
// as decoded units otherwise.
struct LinePiece {
    std::string_view narrow;
    std::u16string_view wide;
    bool is_wide = false;
    // Whether the piece is the last of its line (false when the line goes on in the next piece).
    bool ends_line = true;
    // Whether the file ends right after the piece without a line end: it stops inside this line.
    bool unterminated = false;
};

class LineReader {
public:
    // Most units one read returns.
    static constexpr size_t kMaxPieceUnits = 255;

    // The stream stays the caller's; block_size is the one read buffer (at least 4 KiB), or
    // less when the stream's file is much smaller.
    LineReader(FILE* stream, TextEncoding encoding, size_t block_size = size_t{1} << 20);
    // Reads parts of the file open at fd (start_part) with pread, so that several readers can
    // share one descriptor; its offset is left alone. The descriptor stays the caller's.
    LineReader(int fd, TextEncoding encoding, size_t block_size);

    // Goes to the start of the file and past its byte-order mark. False when the stream cannot seek.
    bool start();
    // Goes to byte `begin` of the descriptor's file and reads up to byte `end` as if the file
    // ended there (past a byte-order mark when begin is 0). What follows a piece's end decides
    // nothing before it, so a part that begins at 0 or just after a line end, and ends at the
    // file's end or just after a line end, gives the pieces the whole file gives there, as long
    // as the whole file, read from its start, ends a line at that place too.
    void start_part(uint64_t begin, uint64_t end);
    // Whether a read of the file failed (next() then returned false before the end).
    bool read_failed() const { return read_failed_; }
    // The next piece; false at the end of the file or on a read error. The piece stays valid until
    // the next call.
    bool next(LinePiece& piece);
    // Counts the pieces from here to the end of the file, as calls of next() would.
    int64_t count_pieces();

private:
    bool fill();
    size_t read_more(char* into, size_t count);
    void go_to_start(bool skip_mark);
    template <class Unit>
    bool next_units(LinePiece& piece);
    bool next_utf8(LinePiece& piece);
    bool decode_utf8_piece(LinePiece& piece);
    const char* bytes() const { return reinterpret_cast<const char*>(storage_.get()); }

    FILE* stream_;                         // or null for parts of fd_
    int fd_ = -1;
    uint64_t part_offset_ = 0;             // next byte of the part to read
    uint64_t part_end_ = 0;
    bool read_failed_ = false;
    TextEncoding encoding_;
    size_t capacity_;                      // bytes in storage_
    std::unique_ptr<char16_t[]> storage_;  // the read buffer, aligned for UTF-16 units
    size_t pos_ = 0;                       // first unread byte
    size_t end_ = 0;                       // end of the bytes read
    bool at_end_ = false;                  // no more bytes to read
    char16_t decoded_[kMaxPieceUnits];     // units of a decoded UTF-8 piece
    size_t decoded_at_[kMaxPieceUnits];    // the byte where each of those units starts
    char16_t pending_low_ = 0;             // second half of a surrogate pair split between pieces
};
