// Writes the baked source data of one font as C++ (a definition of a PackedFont).
#pragma once

#include "tools/font_baker/baked_glyph.h"

#include <cstdint>
#include <span>
#include <string>

// The definitions of <name>_words and packed_font_<name> for glyphs 32 to 126 in code order,
// placed in a width × height bitmap packed as words. Empty when a value does not fit its table's
// 16-bit type or the glyph count is not 95.
std::string font_source(const std::string& name, std::span<const BakedGlyph> glyphs, int32_t width, int32_t height,
                        std::span<const uint32_t> words);

// The opening lines of the generated file.
std::string font_source_prologue();
