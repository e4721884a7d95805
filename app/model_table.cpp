/*
 * Builds the model-information lines, with the header first. The name column's width W is the
 * widest loaded file name in CP932 columns, but at least kMinNameColumns. Both the header and
 * every row are padded to W, so their separators line up. Only models 0 to model_count - 1 are
 * listed, with the count clamped to 0 through kMaxModels.
 */
#include "app/model_table.h"

#include "app/path_parts.h"
#include "model/model_set.h"
#include "model/number_text.h"
#include "platform/cp932.h"

#include <algorithm>
#include <cstdio>

namespace {

// A negative count gives no blanks.
std::u16string blanks(int64_t count) { return std::u16string(static_cast<size_t>(std::max<int64_t>(count, 0)), u' '); }

// Copies each byte to one UTF-16 unit; it is used only on snprintf output of blanks and digits.
std::u16string widen_ascii(const char* text)
{
    std::u16string result;
    for (const char* c = text; *c != '\0'; ++c)
        result.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return result;
}

// "   %9d": three blanks, then the count right-aligned in nine columns.
std::u16string facet_count_text(int32_t count)
{
    // Twelve columns: 1234 gives 8 blanks and then 1234.
    char text[32];
    std::snprintf(text, sizeof(text), "   %9d", count);
    return widen_ascii(text);
}

int32_t loaded_model_count(const ModelSet& models) { return std::clamp<int32_t>(models.model_count, 0, kMaxModels); }

int64_t name_column_width(const ModelSet& models)
{
    int64_t width = kMinNameColumns;
    for (int32_t i = 0; i < loaded_model_count(models); ++i)
        width = std::max(width, cp932_width(file_name_part(models.model_path[i])));
    return width;
}

std::u16string header_line(int64_t name_width)
{
    // The title takes 15 columns, 5 more than kMinNameColumns, just as a row adds a leading blank
    // and four blanks before "│". So padding by W - 10 puts this "│" where the rows put theirs: W
    // = 14 adds 4 blanks.
    std::u16string line = u" 【 Filename 】";
    line += blanks(name_width - kMinNameColumns);
    line += u"│ ";
    line += u" 【 Facets 】";
    line += u"│" + blanks(19);
    line += u" 【 Size 】";
    line += blanks(20) + u"│" + blanks(3);
    line += u" 【 Area 】";
    line += u"   │  ";
    line += u" 【 Volume 】";
    line += u"  │ ";
    line += u" 【 Volume[XxYxZ] 】";
    line += u" │ ";
    line += u" 【 Format 】";
    line += u"│ ";
    line += u" 【 Folder 】";
    return line;
}

std::u16string model_row(const ModelSet& models, int32_t index, int64_t name_width)
{
    const std::u16string& path = models.model_path[index];
    const std::u16string name = file_name_part(path);
    const glm::vec3 size = models.model_box_size[index];

    std::u16string line = u" " + name;
    // Every name is padded to W, so a shorter name gets more blanks.
    line += blanks(name_width - cp932_width(name));
    line += u"    │ ";
    line += facet_count_text(models.model_facet_count[index]);
    line += u" │ ";
    line += format_value_13(size.x) + u"  x " + format_value_13(size.y) + u"  x " + format_value_13(size.z);
    line += u"  │  ";
    line += format_value_13(models.model_area[index]);
    line += u"  │ ";
    line += u" " + format_value_13(models.model_volume[index]);
    line += u"  │ ";
    line += u"      " + format_value_13(models.model_box_volume[index]);
    line += u"  │" + blanks(7);
    // Any kind other than stl_binary shows as ASCII; the leading blank makes both words six
    // columns wide.
    line += models.model_file_kind[index] == stl_binary ? u"BINARY" : u" ASCII";
    line += u" │  ";
    line += u" " + folder_part(path);
    return line;
}

} // namespace

std::vector<std::u16string> model_information_lines(const ModelSet& models)
{
    const int64_t name_width = name_column_width(models);
    std::vector<std::u16string> lines;
    lines.reserve(static_cast<size_t>(loaded_model_count(models)) + 1);
    lines.push_back(header_line(name_width));
    for (int32_t i = 0; i < loaded_model_count(models); ++i)
        lines.push_back(model_row(models, i, name_width));
    return lines;
}
