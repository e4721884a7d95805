// The three save formats of the file commands: their tags, extensions and dialog filters, the
// default file name offered for the selected model, and the message of a failed save.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

enum class SaveFormat { stl_ascii, stl_binary, iges };

struct SaveFormatInfo {
    std::u16string_view tag;        // put between the model's name and the time
    std::u16string_view extension;  // of the default name, with its dot
    const char* default_suffix;     // added to a typed name without extension
    const char* filter;             // file-dialog filter
};

inline constexpr const char* kStlFilter = "STL Files (*.stl *.STL)";
inline constexpr const char* kIgesFilter = "IGES Files (*.igs *.IGS)";

// Shown when a writer reports failure.
inline constexpr std::u16string_view kSaveFailedMessage = u"[ ファイル保存中 ... ]\n\n   > \"ファイルの保存に失敗しました。";

const SaveFormatInfo& save_format_info(SaveFormat format);

// time in local time as "%Y%m%d_%H%M%S", e.g. 20241018_093005.
std::u16string save_time_text(std::time_t time);

// The default name for saving the model loaded from model_path: its file name less its last four
// characters (all of it when shorter), the format's tag, the local time and the extension.
std::u16string default_save_name(std::u16string_view model_path, SaveFormat format, std::time_t time);
