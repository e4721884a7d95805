// The save progress window the model writers show while they write a large model.
#pragma once

#include "platform/ui_services.h"

#include <cstdint>
#include <memory>

// Models of more facets than this get a progress window while they are written.
inline constexpr int32_t kSaveProgressThreshold = 100000;

// Opens the save progress window, its label reading the facet count with thousands separators
// and " facets", when facet_count is above kSaveProgressThreshold; otherwise returns null.
std::unique_ptr<ProgressSink> open_save_progress(UiServices& ui, int32_t facet_count);

// Bar position before item `done` of `total` work items: (int)(done * 100.0 / total).
inline int progress_position(int64_t done, int64_t total)
{
    return static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total));
}
