// What one read of an STL file leaves behind, for comparing a reader that reads in parts on
// several threads with the one-pass reader (model tests and fuzz targets). Nothing here depends
// on GoogleTest.
#pragma once

#include "model/stl_reader_binary.h"
#include "model/stl_text_parallel.h"
#include "platform/recording_ui.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct ReadOutcome {
    bool read = false;
    int32_t facet_count = 0;
    FloatArray vertices, pick_a, pick_b, section_a, section_b;
    // The model's box corners, centre and size, area, volume and box volume, after a read.
    std::vector<float> statistics;
    // The positions of each progress window opened, and whether every one was closed.
    std::vector<std::vector<int>> progress;
    bool windows_closed = true;
    std::vector<std::u16string> messages;

    bool operator==(const ReadOutcome& other) const
    {
        return read == other.read && facet_count == other.facet_count && same(vertices, other.vertices) &&
               same(pick_a, other.pick_a) && same(pick_b, other.pick_b) && same(section_a, other.section_a) &&
               same(section_b, other.section_b) && same(statistics, other.statistics) &&
               progress == other.progress && windows_closed == other.windows_closed && messages == other.messages;
    }

    // Bitwise equality (NaN payloads and signed zeros included).
    template <class Floats>
    static bool same(const Floats& a, const Floats& b)
    {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
    }
};

// What the store and its ui hold after a read into slot index that gave `read`; the model's
// statistics are computed here, as the store's add_file does after a read.
inline ReadOutcome outcome_of_read(ModelSet& store, const RecordingUi& ui, int32_t index, bool read)
{
    ReadOutcome outcome;
    outcome.read = read;
    outcome.facet_count = store.model_facet_count[index];
    outcome.vertices = store.vertices;
    outcome.pick_a = store.pick_colour_a;
    outcome.pick_b = store.pick_colour_b;
    outcome.section_a = store.section_pick_colour_a;
    outcome.section_b = store.section_pick_colour_b;
    if (read) {
        store.compute_model_stats(index);
        for (const glm::vec3& v : {store.model_box_min[index], store.model_box_max[index],
                                   store.model_box_centre[index], store.model_box_size[index]})
            outcome.statistics.insert(outcome.statistics.end(), {v.x, v.y, v.z});
        outcome.statistics.insert(outcome.statistics.end(),
                                  {store.model_area[index], store.model_volume[index], store.model_box_volume[index]});
    }
    for (const ProgressRecord& record : ui.progress) {
        outcome.progress.push_back(record.positions);
        outcome.windows_closed = outcome.windows_closed && record.closed;
    }
    outcome.messages = ui.messages;
    return outcome;
}

// Reads the narrow text file at path as model `index` of the store, whose ui is `ui`, in parts when
// split is given and in one pass otherwise; the file must open.
inline ReadOutcome read_text_outcome(ModelSet& store, RecordingUi& ui, int32_t index, const std::string& path,
                                     const TextSplit* split)
{
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
        return {};
    const bool read = read_narrow_text_stl(store, index, stream, split);
    std::fclose(stream);
    return outcome_of_read(store, ui, index, read);
}

// Reads the binary STL stream (at offset 0) as model `index` of the store, whose ui is `ui`. A
// stream of a regular file that holds all its records, from parallel_from records on, is read in
// parts on several threads, any other in one pass.
inline ReadOutcome read_binary_outcome(ModelSet& store, RecordingUi& ui, int32_t index, FILE* stream,
                                       int64_t parallel_from)
{
    store.stats_from_read.reset();
    const bool read = read_binary_stl(store, index, stream, parallel_from);
    return outcome_of_read(store, ui, index, read);
}
