// Writes facets as a binary STL file.
#pragma once

#include "tools/sample_models/revolved_solid.h"

#include <span>
#include <string>

// Writes the file at path; the description goes into the header. False when the file cannot be
// written completely.
bool write_binary_stl(const std::string& path, const std::string& description, std::span<const Facet> facets);
