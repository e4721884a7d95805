#include "model/stl_text_parallel.h"

#include "model/facet_normal.h"
#include "model/pick_colour_fill.h"
#include "model/stl_text_line.h"
#include "model/text_line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <thread>

namespace {

constexpr int64_t kLinesPerFacet = 7;
// Bytes read at a time while looking for the line end where a part begins.
constexpr size_t kSearchBytes = 4096;
constexpr int64_t kNoFailure = std::numeric_limits<int64_t>::max();

// Where a part may begin at or after `from`: just after a line end at which the one-pass reader,
// from the file's start, ends a line. A line feed takes a carriage return behind it into its line
// end (LF CR) unless it ends a CR LF itself. In a run of alternating carriage returns and line
// feeds ("\n\r\n\r") the bytes around a line feed cannot tell which it does, and no part begins
// there. False when no such place is left or a read fails.
bool find_part_start(int fd, uint64_t from, uint64_t file_size, uint64_t& start)
{
    char window[kSearchBytes];
    while (from < file_size) {
        // two bytes before `from` for the line feed's context
        const uint64_t base = from >= 2 ? from - 2 : 0;
        const uint64_t wanted = std::min<uint64_t>(sizeof window, file_size - base);
        const ssize_t got = ::pread(fd, window, wanted, static_cast<off_t>(base));
        if (got < 0 && errno == EINTR)
            continue;
        const auto size = static_cast<size_t>(std::max<ssize_t>(got, 0));
        if (size <= from - base)
            return false; // a read failed, or the file ends before `from`
        // A file that lost bytes since its size was taken ends where the read does.
        if (size < wanted)
            file_size = base + size;
        size_t at = static_cast<size_t>(from - base);
        for (;; ++at) {
            const void* feed = std::memchr(window + at, '\n', size - at);
            if (feed == nullptr) {
                at = size;
                break;
            }
            at = static_cast<size_t>(static_cast<const char*>(feed) - window);
            if (at + 1 == size && base + size < file_size)
                break; // the byte after it is read with the next window
            const bool carriage_return_after = at + 1 < size && window[at + 1] == '\r';
            const bool carriage_return_before = at >= 1 && window[at - 1] == '\r';
            if (!carriage_return_before) {
                start = base + at + (carriage_return_after ? 2 : 1);
                return true;
            }
            // after a carriage return and line feed; unknowable in "\n\r\n\r"
            if (!(at >= 2 && window[at - 2] == '\n' && carriage_return_after)) {
                start = base + at + 1;
                return true;
            }
        }
        from = base + at;
    }
    return false;
}

// Runs work(reader, part) for every part on the split's threads, each with a reader of its own;
// the parts are taken in file order.
template <class Work>
void for_each_part(int fd, const TextSplit& split, int64_t parts, Work work)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = std::min<int64_t>({cores, std::max(1u, split.threads), parts});
    std::atomic<int64_t> next_part{0};
    std::vector<std::thread> workers;
    for (int64_t t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            LineReader reader(fd, TextEncoding::narrow, split.buffer_bytes);
            for (int64_t part = next_part.fetch_add(1); part < parts; part = next_part.fetch_add(1))
                work(reader, part);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
}

// Lowers `lowest` to value when value is lower.
void lower_to(std::atomic<int64_t>& lowest, int64_t value)
{
    int64_t current = lowest.load(std::memory_order_relaxed);
    while (value < current && !lowest.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
    }
}

// Facet index of a filled piece rounded up: the first facet whose first line is at or after it.
int64_t facets_from(int64_t filled) { return (filled + kLinesPerFacet - 1) / kLinesPerFacet; }

} // namespace

bool TextParts::count(int fd, uint64_t file_size, const TextSplit& split)
{
    fd_ = fd;
    split_ = split;
    starts_.assign(1, 0);
    const uint64_t step = std::max<uint64_t>(1, split.part_bytes);
    for (uint64_t target = step; target < file_size; target += step) {
        if (target < starts_.back())
            continue;
        uint64_t start = 0;
        if (!find_part_start(fd, target, file_size, start))
            break;
        if (start < file_size)
            starts_.push_back(start);
    }
    starts_.push_back(file_size);

    const auto parts = static_cast<int64_t>(starts_.size() - 1);
    std::vector<int64_t> pieces(static_cast<size_t>(parts));
    std::vector<int64_t> filled(static_cast<size_t>(parts));
    std::atomic<bool> failed{false};
    for_each_part(fd, split_, parts, [&](LineReader& reader, int64_t part) {
        const auto p = static_cast<size_t>(part);
        reader.start_part(starts_[p], starts_[p + 1]);
        LinePiece piece;
        int64_t piece_total = 0;
        int64_t filled_total = 0;
        // The file's first piece is its "solid" line, whatever it holds: never a filled one.
        if (part == 0 && reader.next(piece))
            ++piece_total;
        while (reader.next(piece)) {
            ++piece_total;
            filled_total += is_blank_line(piece) ? 0 : 1;
        }
        if (reader.read_failed())
            failed = true;
        pieces[p] = piece_total;
        filled[p] = filled_total;
    });
    if (failed)
        return false;
    piece_count_ = 0;
    filled_before_.assign(1, 0);
    for (int64_t part = 0; part < parts; ++part) {
        piece_count_ += pieces[static_cast<size_t>(part)];
        filled_before_.push_back(filled_before_.back() + filled[static_cast<size_t>(part)]);
    }
    return true;
}

namespace {

// The second pass over one part: its filled pieces, numbered from first_filled up to end_filled
// as the first pass counted them, parsed by role into facets below n, and the piece after the
// last facet checked. A facet whose normal line and last vertex line both lie in the part gets
// its usable normal here (complete_split_normals does the others). Gives the facet where the part
// fails (n for that piece), or kNoFailure. A part stopped because an earlier facet fails already
// gives a facet past that one: it is not read, and the failure stays.
int64_t parse_part(LineReader& reader, bool first_part, int64_t first_filled, int64_t end_filled, int64_t n,
                   float* facets, const std::atomic<int64_t>& first_failure)
{
    LinePiece piece;
    if (first_part)
        reader.next(piece); // the "solid" line
    // Up to the filled piece after facet n's lines ("endsolid" or other text).
    const int64_t end = std::min(end_filled, kLinesPerFacet * n + 1);
    int64_t line = first_filled;
    while (line < end && reader.next(piece)) {
        if (is_blank_line(piece))
            continue;
        const int64_t facet = line / kLinesPerFacet;
        const int64_t role = line % kLinesPerFacet;
        ++line;
        if (facet == n) {
            // a facet's line there is left of a file cut short or missing lines
            if (begins_facet_line(piece))
                return n;
            continue;
        }
        if (role == 1 || role >= 5)
            continue; // "outer loop", "endloop", "endfacet": not read
        if (facet > first_failure.load(std::memory_order_relaxed))
            return facet;
        float* out = facets + kFloatsPerFacet * facet;
        const std::optional<glm::vec3> values = role == 0 ? parse_facet_line(piece) : parse_vertex_line(piece);
        if (!values)
            return facet;
        if (role == 0) {
            for (int vertex = 0; vertex < 3; ++vertex)
                std::memcpy(out + 6 * vertex + 3, &*values, sizeof *values);
        } else {
            std::memcpy(out + 6 * (role - 2), &*values, sizeof *values);
        }
        // The last vertex, and the facet's normal line (7 f) lies in this part as well.
        if (role == 4 && kLinesPerFacet * facet >= first_filled)
            keep_or_give_winding_normal(out);
    }
    // Fewer lines than counted (a read error, or the file changed since): they end in this facet.
    return line < end ? line / kLinesPerFacet : kNoFailure;
}

enum class PartState : uint8_t { pending, read, failed };

// Gives a usable normal to each facet below n whose normal line (role 0) and last vertex line
// (role 4) lie in different parts, which no part could do alone: those facets f for which a
// part's first filled piece b lies in 7 f < b <= 7 f + 4, so f = b / 7. `part_starts` holds b of
// every part but the first, in file order; the pieces are numbered as the parts counted them,
// blank ones not counted. Parts of few lines may name one facet at several starts: it is done
// once. Runs after every part is read.
void complete_split_normals(std::span<const int64_t> part_starts, int64_t n, float* facets)
{
    int64_t last_done = -1;
    for (const int64_t first_filled : part_starts) {
        const int64_t facet = first_filled / kLinesPerFacet;
        const int64_t role = first_filled % kLinesPerFacet;
        if (role < 1 || role > 4 || facet >= n || facet == last_done)
            continue;
        keep_or_give_winding_normal(facets + kFloatsPerFacet * facet);
        last_done = facet;
    }
}

} // namespace

bool TextParts::read_facets(ModelSet& store, int64_t loaded, int64_t n, LoadProgress& progress) const
{
    const auto parts = static_cast<int64_t>(starts_.size() - 1);
    float* facets = store.vertices.data() + kFloatsPerFacet * loaded;
    std::unique_ptr<std::atomic<PartState>[]> states(new std::atomic<PartState>[static_cast<size_t>(parts)]);
    for (int64_t part = 0; part < parts; ++part)
        states[static_cast<size_t>(part)].store(PartState::pending, std::memory_order_relaxed);
    std::atomic<int64_t> parts_done{0};
    std::atomic<int64_t> first_failure{kNoFailure};
    // Too few filled lines: the one-pass reader runs out of lines in this facet, or misses "endsolid".
    const int64_t all_filled = filled_before_.back();
    if (all_filled <= kLinesPerFacet * n)
        first_failure = all_filled / kLinesPerFacet;

    std::thread reading([&] {
        for_each_part(fd_, split_, parts, [&](LineReader& reader, int64_t part) {
            const auto p = static_cast<size_t>(part);
            int64_t failure = filled_before_[p] / kLinesPerFacet;
            // Parts past a facet that fails already are not read.
            if (failure <= first_failure.load(std::memory_order_relaxed)) {
                reader.start_part(starts_[p], starts_[p + 1]);
                failure = parse_part(reader, part == 0, filled_before_[p], filled_before_[p + 1], n, facets,
                                     first_failure);
            }
            // The pick colours of the facets whose first line lies in this part.
            const int64_t first = std::min(n, facets_from(filled_before_[p]));
            const int64_t end = std::min(n, facets_from(filled_before_[p + 1]));
            if (failure == kNoFailure && first < end)
                write_pick_colours(store, loaded + first, first, end - first);
            lower_to(first_failure, failure);
            states[p].store(failure == kNoFailure ? PartState::read : PartState::failed, std::memory_order_release);
            parts_done.fetch_add(1, std::memory_order_release);
            parts_done.notify_one();
        });
    });

    // A block's position is shown once every facet before it is read, as in one pass.
    int64_t block = 0;
    int64_t read_parts = 0;
    auto show_blocks_before = [&](int64_t facet) {
        for (; block < progress.block_count() && block * kFacetsPerBlock <= facet; ++block)
            progress.begin_block(block);
    };
    for (;;) {
        // A part's state is stored before the count goes up: one not yet seen here wakes the wait.
        const int64_t done = parts_done.load(std::memory_order_acquire);
        PartState state = PartState::read;
        while (read_parts < parts &&
               (state = states[static_cast<size_t>(read_parts)].load(std::memory_order_acquire)) == PartState::read)
            ++read_parts;
        show_blocks_before(std::min(n, filled_before_[static_cast<size_t>(read_parts)] / kLinesPerFacet));
        if (read_parts == parts || state == PartState::failed)
            break;
        parts_done.wait(done, std::memory_order_acquire);
    }
    reading.join();
    // The one-pass reader begins every block up to the one it fails in.
    show_blocks_before(std::min(n, first_failure.load()));
    if (first_failure.load() != kNoFailure)
        return false;
    complete_split_normals(std::span(filled_before_).subspan(1, static_cast<size_t>(parts - 1)), n, facets);
    return true;
}
