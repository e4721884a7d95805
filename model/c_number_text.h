// Number text as the C conversions %.Ne, %.NE, %.Nf and %d print it in the "C" locale, whatever
// the process locale is, written in place into a caller's character buffer. std::to_chars gives
// the same digits, exponent form ("e+00", at least two exponent digits) and "nan"/"inf" texts as
// printf, without locale and without a format string to parse.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>

// Longest text any of these functions writes: "%.8f" of a float widened to double needs
// a sign, 39 integer digits, the point and 8 decimals.
inline constexpr size_t kMaxNumberTextLength = 64;

// Writes value as "%.{precision}e" (or "%.{precision}E" when upper) at out, which has room for
// kMaxNumberTextLength characters. Returns the end of the text.
inline char* put_exponent(char* out, double value, int precision, bool upper = false)
{
    char* end = std::to_chars(out, out + kMaxNumberTextLength, value, std::chars_format::scientific, precision).ptr;
    if (upper) {
        for (char* p = out; p != end; ++p) {
            if (*p >= 'a' && *p <= 'z') {
                *p = static_cast<char>(*p - 'a' + 'A');
            }
        }
    }
    return end;
}

// Writes value as "%.{precision}f" at out (room for kMaxNumberTextLength characters).
inline char* put_fixed(char* out, double value, int precision)
{
    return std::to_chars(out, out + kMaxNumberTextLength, value, std::chars_format::fixed, precision).ptr;
}

// Writes value as "%d" at out (room for kMaxNumberTextLength characters).
inline char* put_integer(char* out, int64_t value)
{
    return std::to_chars(out, out + kMaxNumberTextLength, value).ptr;
}

// Writes value as "%{width}d": right-aligned in width columns, blanks in front; wider values
// keep all their digits.
inline char* put_integer_right(char* out, int64_t value, int width)
{
    char digits[kMaxNumberTextLength];
    char* digits_end = put_integer(digits, value);
    const ptrdiff_t length = digits_end - digits;
    for (ptrdiff_t i = length; i < width; ++i) {
        *out++ = ' ';
    }
    for (const char* p = digits; p != digits_end; ++p) {
        *out++ = *p;
    }
    return out;
}
