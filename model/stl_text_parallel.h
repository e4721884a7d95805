// The narrow text STL reader on several threads, for a large regular file. The file is split into
// parts that begin just after a line end at which the one-pass reader ends a line, so each part
// gives the pieces the one-pass reader gives there. A first pass counts each part's pieces and
// filled (not blank) pieces; their sums place every filled piece in the file, and so give its
// facet and its role among the facet's seven lines. A second pass parses each part's pieces
// straight into the facets' places. Counts, floats, pick colours, progress positions and failures
// are those of the one-pass reader.
#pragma once

#include "model/file_progress.h"
#include "model/model_set.h"

#include <cstdint>
#include <vector>

// How a file is split into parts.
struct TextSplit {
    // Parts begin just after the first line end at or after each multiple of this many bytes.
    uint64_t part_bytes;
    // Each thread's read buffer.
    size_t buffer_bytes;
    // Most threads that read parts at once (as many as the machine has cores, at most).
    unsigned threads = 8;
};

// The parts of a file and what the first pass counted in them.
class TextParts {
public:
    // Splits the file open at fd, of file_size bytes, and counts each part's pieces on several
    // threads. False when a read fails.
    bool count(int fd, uint64_t file_size, const TextSplit& split);
    // The file's pieces, as LineReader::count_pieces gives them.
    int64_t piece_count() const { return piece_count_; }
    // Reads facets 0 to n - 1 into the store's arrays, which hold their places already behind
    // `loaded` facets of other models, with their pick colours; moves the progress window as the
    // one-pass reader does. False, with the arrays in any state, where the one-pass reader fails.
    bool read_facets(ModelSet& store, int64_t loaded, int64_t n, LoadProgress& progress) const;

private:
    int fd_ = -1;
    TextSplit split_{};
    std::vector<uint64_t> starts_;       // each part's first byte, then the file's size
    std::vector<int64_t> filled_before_; // filled pieces (the first piece not counted) before each part, then all
    int64_t piece_count_ = 0;
};

// The narrow text reader (ModelSet::read_stl_text): on several threads with the file split as
// given, or in one pass when split is null or the stream is no regular file.
bool read_narrow_text_stl(ModelSet& store, int32_t index, FILE* stream, const TextSplit* split);
