// What one read of a narrow text STL file leaves behind, for comparing the reader in parts with the
// one-pass reader (model tests and fuzz target). Nothing here depends on GoogleTest.
#pragma once

#include "model/stl_text_parallel.h"
#include "platform/recording_ui.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct TextReadOutcome {
    bool read = false;
    int32_t facet_count = 0;
    FloatArray vertices, pick_a, pick_b, section_a, section_b;
    // The positions of each progress window opened, and whether every one was closed.
    std::vector<std::vector<int>> progress;
    bool windows_closed = true;
    std::vector<std::u16string> messages;

    bool operator==(const TextReadOutcome& other) const
    {
        return read == other.read && facet_count == other.facet_count && same(vertices, other.vertices) &&
               same(pick_a, other.pick_a) && same(pick_b, other.pick_b) && same(section_a, other.section_a) &&
               same(section_b, other.section_b) && progress == other.progress &&
               windows_closed == other.windows_closed && messages == other.messages;
    }

    // Bitwise equality (NaN payloads and signed zeros included).
    static bool same(const FloatArray& a, const FloatArray& b)
    {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
    }
};

// Reads the narrow text file at path as model `index` of the store, whose ui is `ui`, in parts when
// split is given and in one pass otherwise; the file must open.
inline TextReadOutcome read_text_outcome(ModelSet& store, RecordingUi& ui, int32_t index, const std::string& path,
                                         const TextSplit* split)
{
    TextReadOutcome outcome;
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
        return outcome;
    outcome.read = read_narrow_text_stl(store, index, stream, split);
    std::fclose(stream);
    outcome.facet_count = store.model_facet_count[index];
    outcome.vertices = store.vertices;
    outcome.pick_a = store.pick_colour_a;
    outcome.pick_b = store.pick_colour_b;
    outcome.section_a = store.section_pick_colour_a;
    outcome.section_b = store.section_pick_colour_b;
    for (const ProgressRecord& record : ui.progress) {
        outcome.progress.push_back(record.positions);
        outcome.windows_closed = outcome.windows_closed && record.closed;
    }
    outcome.messages = ui.messages;
    return outcome;
}
