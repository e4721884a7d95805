/*
 * Rejects any path holding a NUL, then converts UTF-16 to UTF-8 and rejects results over max_bytes
 * bytes.
 */
#include "model/narrow_path.h"

#include "platform/text_codec.h"

std::optional<std::string> narrow_path(std::u16string_view path, size_t max_bytes)
{
    if (path.find(u'\0') != std::u16string_view::npos) {
        return std::nullopt;
    }
    std::optional<std::string> narrow = utf16_to_utf8(path);
    if (!narrow || narrow->size() > max_bytes) {
        return std::nullopt;
    }
    return narrow;
}
