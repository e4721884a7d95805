// The model paths named on the command line, kept by the application object for the view's first
// paint: at most 512 (the store's limit), in their order, relative paths made absolute against the
// current folder so that the remembered folder and the store's duplicate test see full paths.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Paths kept from the command line.
inline constexpr size_t kMaxStartupPaths = 512;

struct StartupPaths {
    std::vector<std::u16string> paths; // at most kMaxStartupPaths
    size_t dropped = 0;                // arguments beyond the limit, not kept
};

// The path as the program keeps it: unchanged when absolute or empty, else current_folder joined
// with it by "/", leading "./" steps removed.
std::u16string absolute_startup_path(std::u16string_view argument, std::u16string_view current_folder);

// The arguments after the program name, made absolute, the first 512 kept.
StartupPaths collect_startup_paths(std::span<const std::u16string> arguments, std::u16string_view current_folder);
