/*
 * Builds the comma-grouped count text by peeling off three-digit groups with % 1000, putting each
 * in front of the tail, then writing the leading digits ahead of them.
 */
#include "model/count_text.h"

#include <charconv>

namespace {

std::u16string widen_ascii(const char* begin, const char* end) { return std::u16string(begin, end); }

} // namespace

std::u16string format_count_with_commas(int32_t value)
{
    char text[32];
    if (value < 1000)
        return widen_ascii(text, std::to_chars(text, text + sizeof text, value).ptr);

    // groups of three digits from the right, each behind a comma
    std::u16string tail;
    while (value >= 1000) {
        const int32_t group = value % 1000;
        // Each group is zero-padded to three digits: 1005 gives group 5, written ",005", and the
        // leading 1 makes "1,005".
        const char16_t digits[4] = {u',', char16_t(u'0' + group / 100), char16_t(u'0' + group / 10 % 10),
                                    char16_t(u'0' + group % 10)};
        tail.insert(0, digits, 4);
        value /= 1000;
    }
    return widen_ascii(text, std::to_chars(text, text + sizeof text, value).ptr) + tail;
}

std::u16string facet_count_text(int32_t count) { return format_count_with_commas(count) + u" facets"; }
