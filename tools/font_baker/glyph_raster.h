// Renders the printable ASCII glyphs of a TrueType face with FreeType.
#pragma once

#include "tools/font_baker/baked_glyph.h"

#include <string>
#include <vector>

// Renders characters 32 to 126 of the face at pixel_height, the height from the face's descent to
// its ascent (not the em size), hinted, 8-bit coverage. False with a reason when the file cannot
// be read or a glyph cannot be rendered.
bool render_glyphs(const std::string& font_path, int32_t pixel_height, std::vector<BakedGlyph>& glyphs,
                   std::string& error);
