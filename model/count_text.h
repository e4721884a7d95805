// The facet-count text of the progress windows: "1,234,567 facets".
#pragma once

#include <cstdint>
#include <string>

// Decimal text of value with a comma before every group of three digits counted from the right;
// values below 1,000 (every negative value among them) as plain decimal: 1234567 -> "1,234,567",
// -1234 -> "-1234".
std::u16string format_count_with_commas(int32_t value);

// format_count_with_commas(count) followed by " facets".
std::u16string facet_count_text(int32_t count);
