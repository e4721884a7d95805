// The file dialogs of the file commands behind an interface, so that tests can answer them.
#pragma once

#include <optional>
#include <string>

struct FileDialogRequest {
    std::u16string start_folder;   // the folder the dialog opens in
    std::u16string default_name;   // pre-filled file name; empty for none
    std::string filter;            // e.g. "STL Files (*.stl *.STL)"
    std::string default_suffix;    // added to a typed name without extension, e.g. "stl"
};

class FileDialogProvider {
public:
    virtual ~FileDialogProvider() = default;
    // The chosen existing file's full path; empty when cancelled.
    virtual std::optional<std::u16string> open_file(const FileDialogRequest& request) = 0;
    // The chosen target's full path, after the overwrite question for an existing file; empty when
    // cancelled.
    virtual std::optional<std::u16string> save_file(const FileDialogRequest& request) = 0;
};
