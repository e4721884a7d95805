// Splitting a model's path into its folder and its file name, at the last "/".
#pragma once

#include <string>
#include <string_view>

// The part after the last "/", or the whole path when it has none.
std::u16string file_name_part(std::u16string_view path);

// The part before the last "/", without it; empty when the path has none.
std::u16string folder_part(std::u16string_view path);

// The folder remembered as "LastPath" after opening path: its folder part, except that a file
// directly in the root folder remembers "/" (an empty value would read as "never opened").
std::u16string remembered_folder(std::u16string_view path);
