// File names in the narrow encoding (UTF-8 on Linux), converted exactly or not at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// No bound of our own on the length of a path; the file system sets one.
inline constexpr size_t kNoPathLimit = static_cast<size_t>(-1);

// The narrow form of a path, or empty when it cannot be converted without loss: an unpaired
// surrogate, a NUL character (the C file functions would stop there and open another file), or
// more than max_bytes bytes.
std::optional<std::string> narrow_path(std::u16string_view path, size_t max_bytes);
