/*
 * Derives bar positions from block and item counts and sets them on a window that open_window
 * creates only above kProgressFacetThreshold facets; without a window, begin_block and before_item
 * do nothing.
 */
#include "model/file_progress.h"

#include "model/count_text.h"

namespace {

std::unique_ptr<ProgressSink> open_window(UiServices& ui, ProgressKind kind, int64_t facet_count)
{
    if (facet_count <= kProgressFacetThreshold)
        return nullptr;
    return ui.begin_progress(kind, facet_count_text(static_cast<int32_t>(facet_count)));
}

} // namespace

LoadProgress::LoadProgress(UiServices& ui, int64_t facet_count)
    : facet_count_(facet_count), blocks_(facet_count / kFacetsPerBlock + 1),
      window_(open_window(ui, ProgressKind::load, facet_count))
{
}

int64_t LoadProgress::facets_in_block(int64_t block) const
{
    // With 2,000 facets there are 3 blocks and block 2 holds 0 facets; with 2,500, block 2 holds
    // 500.
    const int64_t rest = facet_count_ - block * kFacetsPerBlock;
    return rest < kFacetsPerBlock ? rest : kFacetsPerBlock;
}

void LoadProgress::begin_block(int64_t block)
{
    if (window_)
        window_->set_position(static_cast<int>(100.0 * static_cast<double>(block) / static_cast<double>(blocks_)));
}

// step_ is at least 10,000 whenever a window opens; before_item tests the window first, so a small
// model's zero step is never used as a divisor.
SaveProgress::SaveProgress(UiServices& ui, int64_t facet_count, int64_t total_units)
    : step_(facet_count / 10), total_units_(total_units), window_(open_window(ui, ProgressKind::save, facet_count))
{
}

void SaveProgress::move_to(int64_t done)
{
    window_->set_position(static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total_units_)));
}
