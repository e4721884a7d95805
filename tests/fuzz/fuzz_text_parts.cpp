// Fuzz target: the narrow text reader in parts on several threads against the one-pass reader.
// The first input byte chooses the part size (1 to 64 bytes), the rest is the file. Whatever the
// bytes, both give the same success, facet count, facets, pick colours and messages.
#include "model/stl_text_parallel.h"
#include "platform/recording_ui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

struct Outcome {
    bool read = false;
    int32_t facet_count = 0;
    std::vector<float> vertices, pick_a, pick_b, section_a, section_b;
    std::vector<std::u16string> messages;
};

bool same_floats(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

Outcome read(const std::string& path, const TextSplit* split)
{
    RecordingUi ui;
    ModelSet store;
    store.ui = &ui;
    FILE* stream = std::fopen(path.c_str(), "rb");
    check(stream != nullptr);
    Outcome outcome;
    outcome.read = read_narrow_text_stl(store, 0, stream, split);
    std::fclose(stream);
    outcome.facet_count = store.model_facet_count[0];
    outcome.vertices = store.vertices;
    outcome.pick_a = store.pick_colour_a;
    outcome.pick_b = store.pick_colour_b;
    outcome.section_a = store.section_pick_colour_a;
    outcome.section_b = store.section_pick_colour_b;
    outcome.messages = ui.messages;
    return outcome;
}

// The input's file, in a folder of the target's own.
struct File {
    File()
    {
        char folder[] = "/tmp/zemri-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        dir = folder;
        path = dir + "/input.stl";
    }
    ~File()
    {
        unlink(path.c_str());
        rmdir(dir.c_str());
    }
    std::string dir;
    std::string path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static File file;
    if (size == 0)
        return 0;
    FILE* out = std::fopen(file.path.c_str(), "wb");
    check(out != nullptr && std::fwrite(data + 1, 1, size - 1, out) == size - 1 && std::fclose(out) == 0);

    // Two threads: enough to take parts out of order, and cheap to start in every run.
    const TextSplit split{1 + data[0] % 64u, 4096, 2};
    const Outcome one_pass = read(file.path, nullptr);
    const Outcome in_parts = read(file.path, &split);
    check(in_parts.read == one_pass.read && in_parts.facet_count == one_pass.facet_count);
    check(same_floats(in_parts.vertices, one_pass.vertices) && same_floats(in_parts.pick_a, one_pass.pick_a) &&
          same_floats(in_parts.pick_b, one_pass.pick_b) && same_floats(in_parts.section_a, one_pass.section_a) &&
          same_floats(in_parts.section_b, one_pass.section_b));
    check(in_parts.messages == one_pass.messages);
    return 0;
}
