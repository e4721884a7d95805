/*
 * Checks that utf16_to_utf8 and utf8_to_utf16 round-trip valid text, including the empty string
 * and a character outside the basic plane, and return no value rather than a replacement on
 * malformed input.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

TEST(TextCodec, RoundTripsAsciiJapaneseAndAstralCharacters)
{
    const std::u16string texts[] = {u"", u"/tmp/model.stl", u"/home/ユーザー/形状 1.STL", u"\U0001F600 x"};
    for (const auto& text : texts) {
        const auto narrow = utf16_to_utf8(text);
        ASSERT_TRUE(narrow.has_value());
        const auto wide = utf8_to_utf16(*narrow);
        ASSERT_TRUE(wide.has_value());
        EXPECT_EQ(*wide, text);
    }
    // A character above U+07FF in the basic plane takes three UTF-8 bytes.
    EXPECT_EQ(*utf16_to_utf8(u"\u5F62"), "\xE5\xBD\xA2");
}

TEST(TextCodec, UnpairedSurrogatesFailInsteadOfBeingReplaced)
{
    EXPECT_FALSE(utf16_to_utf8(std::u16string(1, char16_t(0xD800))).has_value());
    EXPECT_FALSE(utf16_to_utf8(std::u16string(1, char16_t(0xDC00))).has_value());
    // A high surrogate followed by an ordinary unit is unpaired too.
    EXPECT_FALSE(utf16_to_utf8(std::u16string{char16_t(0xD800), u'a'}).has_value());
}

TEST(TextCodec, MalformedUtf8Fails)
{
    const std::string bad[] = {
        "\x80",             // continuation without lead
        "\xC3",             // truncated sequence
        "\xC0\xAF",         // overlong '/'
        "\xED\xA0\x80",     // encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xFF",
    };
    for (const auto& bytes : bad)
        EXPECT_FALSE(utf8_to_utf16(bytes).has_value()) << bytes.size();
}
