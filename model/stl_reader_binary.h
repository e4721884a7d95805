// The binary STL reader (ModelSet::read_stl_binary), with the count of facets from which it reads
// a regular file that holds all its records in parts on several threads.
#pragma once

#include "model/model_set.h"

#include <cstdint>
#include <cstdio>

// From this many facets on a file is read by several threads at once.
inline constexpr int64_t kParallelBinaryFacets = 50'000;

// Reads the binary STL stream (at offset 0) into slot index as ModelSet::read_stl_binary does,
// in parts on several threads from parallel_from facets on; the results are the same either way.
bool read_binary_stl(ModelSet& store, int32_t index, FILE* stream, int64_t parallel_from);
