// Lenient UTF-8 decoding of one character, as the text readers see text: a malformed or cut-off
// sequence is one U+FFFD per byte.
#pragma once

#include <cstdint>
#include <string_view>

struct Utf8Char {
    char32_t code_point;
    uint32_t length; // bytes taken, 1 to 4
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character at the start of text (not empty).
inline Utf8Char decode_utf8(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    uint32_t length;
    char32_t value;
    uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {kReplacementCharacter, 1};
    }
    if (text.size() < length)
        return {kReplacementCharacter, 1};
    for (uint32_t i = 1; i < length; ++i) {
        const uint8_t b = byte(i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
            return {kReplacementCharacter, 1};
        value = (value << 6) | (b & 0x3F);
    }
    return {value, length};
}
