// Fuzz target: the STL kind detection and the three readers, through the store's add_file, on a
// store that already holds one model. Whatever the bytes, the store keeps its invariants: after a
// load its arrays hold the facets of both models, the first one untouched; after a refusal it is
// as it was, down to the capacity of its arrays.
#include "model/model_set.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A unit right triangle, facet normal +z, as a binary STL file of one facet.
std::string first_model_bytes()
{
    std::string bytes(80, '\0');
    const uint32_t count = 1;
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    const float record[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
    bytes.append(2, '\0');
    return bytes;
}

void write_file(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
}

std::u16string widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A folder of the target's own with the first model's file; the input goes to one file beside it.
struct Files {
    Files()
    {
        char folder[] = "/tmp/zemri-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        dir = folder;
        const std::string bytes = first_model_bytes();
        write_file(dir + "/first.stl", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        first = widen(dir + "/first.stl");
        input = dir + "/input.stl";
    }
    ~Files()
    {
        unlink((dir + "/first.stl").c_str());
        unlink(input.c_str());
        rmdir(dir.c_str());
    }
    std::string dir;
    std::u16string first;
    std::string input;
};

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// What a refused load must leave as it was.
struct Snapshot {
    explicit Snapshot(const ModelSet& store)
        : model_count(store.model_count), total_facet_count(store.total_facet_count),
          selected_model(store.selected_model), vertices(store.vertices), pick_colour_a(store.pick_colour_a),
          pick_colour_b(store.pick_colour_b), section_pick_colour_a(store.section_pick_colour_a),
          section_pick_colour_b(store.section_pick_colour_b), vertices_capacity(store.vertices.capacity())
    {
        std::memcpy(&union_box, &store.union_box, sizeof union_box);
        std::memcpy(&total_box, &store.total_box, sizeof total_box);
    }

    int32_t model_count, total_facet_count, selected_model;
    FloatArray vertices, pick_colour_a, pick_colour_b, section_pick_colour_a, section_pick_colour_b;
    size_t vertices_capacity;
    Box3 union_box, total_box;
};

bool same_floats(const FloatArray& a, const float* b, size_t count)
{
    return a.size() >= count && std::memcmp(a.data(), b, count * sizeof(float)) == 0;
}

void check_arrays_match_the_counts(const ModelSet& store)
{
    int64_t total = 0;
    for (int32_t i = 0; i < store.model_count; ++i) {
        check(store.model_facet_count[i] >= 0 && store.model_in_use[i] == 1);
        total += store.model_facet_count[i];
    }
    check(total == store.total_facet_count);
    const auto facets = static_cast<size_t>(total);
    check(store.vertices.size() == 18 * facets);
    check(store.pick_colour_a.size() == 9 * facets && store.pick_colour_b.size() == 9 * facets);
    check(store.section_pick_colour_a.size() == 6 * facets && store.section_pick_colour_b.size() == 6 * facets);
    check(store.selected_model == store.model_count - 1);
}

void check_unchanged(const ModelSet& store, const Snapshot& before)
{
    check(store.model_count == before.model_count && store.total_facet_count == before.total_facet_count);
    check(store.selected_model == before.selected_model);
    check(store.vertices.size() == before.vertices.size());
    check(same_floats(store.vertices, before.vertices.data(), before.vertices.size()));
    check(store.pick_colour_a == before.pick_colour_a && store.pick_colour_b == before.pick_colour_b);
    check(store.section_pick_colour_a == before.section_pick_colour_a);
    check(store.section_pick_colour_b == before.section_pick_colour_b);
    check(store.vertices.capacity() <= before.vertices_capacity);
    check(std::memcmp(&store.union_box, &before.union_box, sizeof before.union_box) == 0);
    check(std::memcmp(&store.total_box, &before.total_box, sizeof before.total_box) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Files files;
    static ModelSet store;
    write_file(files.input, data, size);

    store.clear();
    check(store.add_file(files.first));
    const Snapshot before(store);
    if (!store.add_file(widen(files.input))) {
        check_unchanged(store, before);
        return 0;
    }
    check(store.model_count == 2);
    check_arrays_match_the_counts(store);
    check(same_floats(store.vertices, before.vertices.data(), before.vertices.size()));
    check(std::memcmp(store.pick_colour_a.data(), before.pick_colour_a.data(), 9 * sizeof(float)) == 0);
    // the new model's pick ids start again at 0: colour B of facet f is (f & 255) / 255
    for (int32_t f = 0; f < store.model_facet_count[1]; ++f)
        check(store.pick_colour_b[9 * (1 + static_cast<size_t>(f))] == static_cast<float>(f & 0xFF) / 255.0f);
    return 0;
}
