// Fuzz target: the binary reader of a regular file, which reads the records in parts on several
// threads and takes the statistics beside them, against the one-pass reading of the same bytes
// from memory. Whatever the bytes, both give the same success, facets, pick colours, box, area,
// volume and progress positions. The input's third byte on is taken as whole 50-byte records,
// laid one to 32 times one after the other (the first byte tells how often), so that the reading
// in parts takes several 1,000-facet blocks; the second byte gives the bytes behind the last
// record. The reader takes every such file in parts (larger files only from 50,000 facets on).
#include "tests/model/read_outcome.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kHeaderSize = 80;
constexpr size_t kRecordSize = 50;
constexpr int kMostRepeats = 32;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void write_file(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
          std::fclose(file) == 0);
}

// A binary STL file of one facet, loaded before each read so that the read goes behind a model.
std::string first_model_bytes()
{
    std::string bytes(kHeaderSize, '\0');
    const uint32_t count = 1;
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    const float record[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
    return bytes + std::string(2, '\0');
}

std::u16string widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A folder of the target's own with the first model's file and the input's file.
struct Files {
    Files()
    {
        char folder[] = "/tmp/zemri-fuzz-XXXXXX";
        check(mkdtemp(folder) != nullptr);
        dir = folder;
        first = dir + "/first.stl";
        write_file(first, first_model_bytes());
        input = dir + "/input.stl";
    }
    ~Files()
    {
        unlink(first.c_str());
        unlink(input.c_str());
        rmdir(dir.c_str());
    }
    std::string dir, first, input;
};

// Reads the stream as the second model of the store, whose first model is loaded again first.
ReadOutcome read_behind_a_model(ModelSet& store, const Files& files, FILE* stream, int64_t parallel_from)
{
    check(stream != nullptr);
    RecordingUi ui;
    store.ui = &ui;
    store.clear();
    check(store.add_file(widen(files.first)));
    const ReadOutcome outcome = read_binary_outcome(store, ui, 1, stream, parallel_from);
    std::fclose(stream);
    store.ui = &null_ui();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Files files;
    // Kept from run to run, so that a read goes over the memory an earlier one left.
    static ModelSet in_parts, in_one_pass;
    const size_t records = size < 2 ? 0 : (size - 2) / kRecordSize;
    if (records == 0)
        return 0;
    const auto count = static_cast<uint32_t>(records * (1 + data[0] % kMostRepeats));
    const std::string record_bytes(reinterpret_cast<const char*>(data + 2), records * kRecordSize);

    std::string bytes(kHeaderSize, '\0');
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (uint32_t r = 0; r < count; r += static_cast<uint32_t>(records))
        bytes += record_bytes;
    bytes.append(data[1] % kRecordSize, 'x');
    write_file(files.input, bytes);

    const ReadOutcome parts = read_behind_a_model(in_parts, files, std::fopen(files.input.c_str(), "rb"), 1);
    const ReadOutcome one_pass =
        read_behind_a_model(in_one_pass, files, fmemopen(bytes.data(), bytes.size(), "rb"), 1);
    check(one_pass.read && one_pass.facet_count == static_cast<int32_t>(count));
    check(parts == one_pass);
    return 0;
}
