// The model-information table of the output pane: a header line and one row per loaded model with
// its file name, facet count, size, area, volume, box volume, file format and folder, in fixed
// columns separated by "│". Widths are CP932 bytes, so the columns line up in a monospaced
// Japanese font where a double-byte character is two columns wide.
//
// Layout, with W the widest file name (at least 10 columns); "│" starts at columns W+5, W+21,
// W+73, W+92, W+111, W+135 and W+151, and the folder at W+156.
#pragma once

#include <string>
#include <vector>

struct ModelSet;

// The narrowest the file-name column gets.
inline constexpr int64_t kMinNameColumns = 10;

// Line 0 is the header; line i + 1 is the row of model i.
std::vector<std::u16string> model_information_lines(const ModelSet& models);
