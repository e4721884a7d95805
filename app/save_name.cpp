#include "app/save_name.h"

#include "app/path_parts.h"

#include <array>

namespace {

// Characters dropped from the end of the model's file name: its ".stl" when it has one.
constexpr size_t kDroppedCharacters = 4;
constexpr size_t kTimeTextSize = 32;

constexpr std::array kFormats = {
    SaveFormatInfo{u"___ASCII_", u".stl", "stl", kStlFilter},
    SaveFormatInfo{u"___BINARY_", u".stl", "stl", kStlFilter},
    SaveFormatInfo{u"___IGES_", u".igs", "igs", kIgesFilter},
};

bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Drops count characters from the end; a surrogate pair is one character, so no half pair stays.
std::u16string drop_last_characters(std::u16string text, size_t count)
{
    for (size_t i = 0; i < count && !text.empty(); ++i) {
        const bool pair = text.size() >= 2 && is_low_surrogate(text.back());
        text.resize(text.size() - (pair ? 2 : 1));
    }
    return text;
}

} // namespace

const SaveFormatInfo& save_format_info(SaveFormat format) { return kFormats[static_cast<size_t>(format)]; }

std::u16string save_time_text(std::time_t time)
{
    std::tm local{};
    char text[kTimeTextSize] = {};
    if (localtime_r(&time, &local) == nullptr || std::strftime(text, sizeof(text), "%Y%m%d_%H%M%S", &local) == 0)
        return u"00000000_000000";
    std::u16string result;
    for (const char* c = text; *c != '\0'; ++c)
        result.push_back(static_cast<char16_t>(*c));
    return result;
}

std::u16string default_save_name(std::u16string_view model_path, SaveFormat format, std::time_t time)
{
    const SaveFormatInfo& info = save_format_info(format);
    std::u16string name = drop_last_characters(file_name_part(model_path), kDroppedCharacters);
    name += info.tag;
    name += save_time_text(time);
    name += info.extension;
    return name;
}
