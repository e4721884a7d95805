/*
 * Turns command-line arguments into absolute paths. collect_startup_paths passes each argument
 * through absolute_startup_path in order, keeps the first kMaxStartupPaths and counts the rest as
 * dropped.
 */
#include "app/startup_paths.h"

std::u16string absolute_startup_path(std::u16string_view argument, std::u16string_view current_folder)
{
    if (argument.empty() || argument.front() == u'/') {
        return std::u16string(argument);
    }
    // Each leading "./" and the slashes after it are removed, e.g. ".//./a" becomes "a". An
    // argument of exactly "./" is kept whole, because the loop needs more than two units.
    while (argument.size() > 2 && argument.substr(0, 2) == u"./") {
        argument.remove_prefix(2);
        while (!argument.empty() && argument.front() == u'/') {
            argument.remove_prefix(1);
        }
    }
    std::u16string path(current_folder);
    if (path.empty() || path.back() != u'/') {
        path += u'/';
    }
    path += argument;
    return path;
}

StartupPaths collect_startup_paths(std::span<const std::u16string> arguments, std::u16string_view current_folder)
{
    StartupPaths result;
    for (const std::u16string& argument : arguments) {
        if (result.paths.size() == kMaxStartupPaths) {
            ++result.dropped;
            continue;
        }
        result.paths.push_back(absolute_startup_path(argument, current_folder));
    }
    return result;
}
