// The binary STL layout, little-endian throughout: an 80-byte header, the facet count as an
// unsigned 32-bit number, then one 50-byte record per facet: normal x, y, z, the three vertices'
// x, y, z (IEEE single precision) and a 16-bit attribute.
#pragma once

#include <cstddef>

inline constexpr size_t kBinaryStlHeaderSize = 80;
// Offset of the facet count, and of the first record.
inline constexpr size_t kBinaryStlCountOffset = kBinaryStlHeaderSize;
inline constexpr size_t kBinaryStlFirstRecord = kBinaryStlCountOffset + 4;
inline constexpr size_t kBinaryStlRecordSize = 50;
