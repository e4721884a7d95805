// sample_models: writes the three sample models as binary STL files into a folder.
//
//   sample_models <folder>
#include "tools/sample_models/sample_models.h"
#include "tools/sample_models/stl_binary_writer.h"

#include <cstdio>
#include <string>

// Writes the models in index order; the first failed write ends the program with status 1, and
// files already written stay in the folder.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_models <folder>\n");
        return 1;
    }
    for (int32_t index = 0; index < kSampleModelCount; ++index) {
        const SampleModel model = sample_model(index);
        // The folder argument is joined with a slash exactly as given.
        const std::string path = std::string(argv[1]) + "/" + model.file_name;
        const std::vector<Facet> facets = sample_facets(model);
        if (!write_binary_stl(path, model.description, facets)) {
            std::fprintf(stderr, "sample_models: cannot write %s\n", path.c_str());
            return 1;
        }
        // Reports the facet count, two for each profile edge and angular step.
        std::printf("sample_models: %s, %zu facets\n", path.c_str(), facets.size());
    }
    return 0;
}
