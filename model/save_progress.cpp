/*
 * No window at or below the threshold; above it, ui opens one labelled with the facet count.
 */
#include "model/save_progress.h"

#include "model/count_text.h"

std::unique_ptr<ProgressSink> open_save_progress(UiServices& ui, int32_t facet_count)
{
    if (facet_count <= kSaveProgressThreshold) {
        return nullptr;
    }
    return ui.begin_progress(ProgressKind::save, facet_count_text(facet_count));
}
