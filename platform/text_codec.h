// Strict conversion between UTF-16 (the program's strings) and UTF-8 (the narrow encoding of
// file names and text on Linux). Malformed input fails; nothing is ever replaced by '?'.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-16 to UTF-8. Empty when the text holds an unpaired surrogate.
std::optional<std::string> utf16_to_utf8(std::u16string_view text);

// UTF-8 to UTF-16. Empty when the bytes are not well-formed UTF-8 (overlong forms, surrogates
// and values above U+10FFFF included).
std::optional<std::u16string> utf8_to_utf16(std::string_view text);
