/*
 * Checks cp932_width against cases where ASCII letters and half-width katakana count 1,
 * double-byte characters count 2, and unmappable letters, characters outside the BMP and lone
 * surrogates count 1.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

struct WidthCase {
    const char* what;
    std::u16string text;
    int64_t columns;
};

TEST(Cp932Width, CountsBytesOfMixedJapaneseAndAscii)
{
    // Worked case: "部品A.stl" gives 2 + 2 for the kanji, 1 for the letter and 4 for ".stl", 9 in
    // all.
    const WidthCase cases[] = {
        {"empty", u"", 0},
        {"ascii", u"cube.stl", 8},
        {"two kanji, a letter and .stl", u"部品A.stl", 9},
        {"box drawing and brackets", u"│【】", 6},
        {"ideographic space", u"\u3000", 2},
        {"full-width letters", u"ＭＳ", 4},
        {"half-width katakana", u"ｱｲｳ", 3},
        {"wave dash and full-width tilde", u"\u301C\uFF5E", 4},
        {"hint text of the status bar", u"【回転】左ドラッグ　　Ctrl+左ドラッグ", 37},
        {"unmappable accented letter", u"é", 1},
        {"emoji outside the BMP counts once", u"\U0001F600", 1},
        {"unpaired surrogate", std::u16string(1, char16_t(0xD800)), 1},
    };
    for (const WidthCase& c : cases)
        EXPECT_EQ(cp932_width(c.text), c.columns) << c.what;
}

} // namespace
