// The lines of a text STL file as its readers interpret them. A line is blank when nothing is left
// after white space (ASCII and the Unicode spaces) is trimmed from both ends; a line ends at its
// first NUL. Tokens are split at runs of " \t\n\v\f\r". Keywords match exactly, in lower case.
#pragma once

#include "model/text_line_reader.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string_view>

// Whether the piece holds nothing but white space.
bool is_blank_line(const LinePiece& line);

// Whether the piece, after its leading white space, begins with "solid" or "endsolid" in any mix
// of case: a line that a text file holds around its facets.
bool begins_with_solid(const LinePiece& line);

// Whether the piece, after its leading white space, begins with a keyword of a facet's lines:
// "facet", "outer", "vertex", "endloop" or "endfacet" (lower case, as the readers match them).
// When the file stops inside the piece's line, a first token that is the start of such a keyword
// counts as well ("fac"), unless it is the start of "endsolid" too.
bool begins_facet_line(const LinePiece& line);

// A facet line: tokens are passed over up to "facet", then up to "normal"; the next three tokens
// are the normal x, y, z, each read from its leading number (parse_c_float). Tokens after them
// are ignored. Empty when the line ends first or a token does not begin with a number.
std::optional<glm::vec3> parse_facet_line(const LinePiece& line);

// A vertex line: tokens are passed over up to "vertex"; the next three tokens are x, y, z, each
// wholly a number: empty as well when anything follows a number within its token ("0,5").
std::optional<glm::vec3> parse_vertex_line(const LinePiece& line);

// The float that the longest leading part of token reads as in the "C" locale (decimal point,
// optional sign and exponent, hexadecimal floats, infinities and NaN), as the standard stof gives
// it; characters after that part are ignored. A value that underflows reads as the nearest float
// (a subnormal or zero). Empty when no leading part reads as a number or the value lies beyond
// the float range.
std::optional<float> parse_c_float(std::string_view token);
// The same, into value; false where the above is empty.
bool parse_c_float(std::string_view token, float& value);
// The same, also giving the number of characters the number took.
bool parse_c_float_prefix(std::string_view token, float& value, size_t& consumed);
