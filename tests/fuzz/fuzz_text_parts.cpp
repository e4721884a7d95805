// Fuzz target: the narrow text reader in parts on several threads against the one-pass reader.
// The first input byte chooses the part size (1 to 64 bytes), the rest is the file. Whatever the
// bytes, both give the same success, facet count, facets, pick colours and messages.
#include "tests/model/read_outcome.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

ReadOutcome read(const std::string& path, const TextSplit* split)
{
    RecordingUi ui;
    ModelSet store;
    store.ui = &ui;
    return read_text_outcome(store, ui, 0, path, split);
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
    check(read(file.path, &split) == read(file.path, nullptr));
    return 0;
}
