// Column widths of text in code page 932 (Shift_JIS with the Windows extensions), the measure the
// output tables are laid out in: a character takes as many columns as it takes bytes in CP932,
// one for ASCII and half-width katakana, two for kana, kanji, full-width forms and box drawing.
#pragma once

#include <cstdint>
#include <string_view>

// Bytes the text takes in CP932. A character CP932 cannot hold (and an unpaired surrogate)
// counts one column, as the single default character it would be replaced by.
int64_t cp932_width(std::u16string_view text);
