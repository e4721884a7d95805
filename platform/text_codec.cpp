/*
 * Converts text between UTF-16 and UTF-8 by hand, one code point at a time, and fails the whole
 * conversion at the first malformed unit instead of replacing it. The UTF-16 to UTF-8 direction
 * joins surrogate pairs into a code point and writes it as one to four bytes. The UTF-8 to UTF-16
 * direction decodes a lead byte and its continuation bytes, rejects overlong, surrogate and
 * out-of-range values, and splits values above U+FFFF into a surrogate pair.
 */
#include "platform/text_codec.h"

#include <cstdint>

namespace {

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Callers pass only values up to U+10FFFF with surrogates already paired, so four bytes are always
// enough.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::optional<std::string> utf16_to_utf8(std::u16string_view text)
{
    std::string out;
    // UTF-8 needs at least one byte per UTF-16 unit, so this is a lower bound on the final size.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A low surrogate with no high one before it fails.
        if (is_low_surrogate(c))
            return std::nullopt;
        if (is_high_surrogate(c)) {
            if (i + 1 >= text.size() || !is_low_surrogate(text[i + 1]))
                return std::nullopt;
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        append_utf8(out, c);
    }
    return out;
}

std::optional<std::u16string> utf8_to_utf16(std::string_view text)
{
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit, so this bounds the final size.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        char32_t c;
        size_t extra;
        char32_t minimum;
        if (lead < 0x80) {
            c = lead, extra = 0, minimum = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            c = lead & 0x1F, extra = 1, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            c = lead & 0x0F, extra = 2, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            c = lead & 0x07, extra = 3, minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        // The bytes after the lead must cover every continuation byte; since i < size, the
        // subtraction cannot wrap.
        if (text.size() - i - 1 < extra)
            return std::nullopt;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // minimum rejects overlong forms: C0 80 decodes to 0, but a two-byte form must be at least
        // 0x80.
        if (c < minimum || c > 0x10FFFF || is_high_surrogate(c) || is_low_surrogate(c))
            return std::nullopt;
        if (c >= 0x10000) {
            c -= 0x10000;
            // Example: 0x1F600 - 0x10000 = 0xF600, giving D800 + 0x3D = D83D and DC00 + 0x200 =
            // DE00.
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += extra + 1;
    }
    return out;
}
