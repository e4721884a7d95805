// Kind detection of STL files from their size and first bytes.
#pragma once

#include "model/model_set.h"
#include "model/stl_binary_layout.h"

#include <cstdint>
#include <span>

// Files below this size are refused.
inline constexpr uint64_t kMinStlFileSize = 100;
// Bytes detect_stl_kind looks at: the 80-byte header and the binary facet count behind it.
inline constexpr size_t kStlKindProbeSize = kBinaryStlFirstRecord;

// The kind of a file of file_size bytes whose first 84 bytes are `head`:
// binary when the uint32 (little-endian) at offset 80 equals (file_size - 84) / 50, tested first;
// otherwise by the first five bytes: "solid" in any mix of case is text; EF BB BF, s, o is UTF-8
// text; FF FE, s, 00, o is UTF-16LE text; FE FF, 00, s, 00 is UTF-16BE text (letters in either
// case); anything else is not recognised. file_size must be at least 84.
StlFileKind detect_stl_kind(uint64_t file_size, std::span<const uint8_t, kStlKindProbeSize> head);
