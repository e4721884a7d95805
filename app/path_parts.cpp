/*
 * Splits a path at its last '/' found by rfind. remembered_folder alone treats a path whose last
 * slash is its first character specially: "/a.stl" gives "/", where folder_part would give an
 * empty string.
 */
#include "app/path_parts.h"

namespace {
constexpr char16_t kSeparator = u'/';
}

std::u16string file_name_part(std::u16string_view path)
{
    const size_t slash = path.rfind(kSeparator);
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string folder_part(std::u16string_view path)
{
    const size_t slash = path.rfind(kSeparator);
    return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash));
}

std::u16string remembered_folder(std::u16string_view path)
{
    if (path.rfind(kSeparator) == 0)
        return u"/";
    return folder_part(path);
}
