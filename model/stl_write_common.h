// What the two STL writers share: the selected model's facets, in stored order, written to a new
// file with the saving progress window.
#pragma once

#include "model/file_output.h"
#include "model/model_set.h"
#include "model/narrow_path.h"
#include "model/file_progress.h"

#include <string>

// Writes the selected model to the file at path: put_head(output, n), then put_facet(output,
// facet) for each of its n facets (18 floats in the store's layout) with the progress window
// moved before facets 0, n/10, 2n/10 ... when n is above 100,000, then put_tail(output). False
// when the path does not convert, the file cannot be created, or a write or the close fails; a
// file that was not written completely is removed.
template <class PutHead, class PutFacet, class PutTail>
bool write_selected_model(ModelSet& store, const std::u16string& path, PutHead put_head, PutFacet put_facet,
                          PutTail put_tail)
{
    const std::optional<std::string> narrow = narrow_path(path, kNoPathLimit);
    if (!narrow) {
        return false;
    }
    FileOutput output;
    if (!output.open(*narrow)) {
        return false;
    }
    const int32_t n = store.model_facet_count[store.selected_model];
    SaveProgress progress(*store.ui, n, n);
    const float* facet = store.vertices.data() + store.first_facet(store.selected_model) * kFloatsPerFacet;

    put_head(output, n);
    for (int32_t j = 0; j < n && !output.failed(); ++j, facet += kFloatsPerFacet) {
        progress.before_item(j);
        put_facet(output, facet);
    }
    put_tail(output);
    progress.close();
    return output.finish();
}
