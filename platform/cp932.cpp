// CP932 widths through glibc iconv. Each code point is converted on its own, so one that cannot be
// mapped costs one column and the rest of the text is still measured exactly.
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Longest CP932 sequence of one character is two bytes; leave room for stateful encoders.
constexpr size_t kOutputBytes = 8;
constexpr int64_t kUnmappedWidth = 1;

class Cp932Converter {
public:
    Cp932Converter() : handle_(iconv_open("CP932", "UTF-32LE")) {}
    ~Cp932Converter()
    {
        if (valid())
            iconv_close(handle_);
    }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Bytes of one code point in CP932, or kUnmappedWidth when it has no mapping.
    int64_t width_of(char32_t code_point)
    {
        char input[4] = {static_cast<char>(code_point & 0xFF), static_cast<char>((code_point >> 8) & 0xFF),
                         static_cast<char>((code_point >> 16) & 0xFF), static_cast<char>((code_point >> 24) & 0xFF)};
        char output[kOutputBytes];
        char* in = input;
        char* out = output;
        size_t in_left = sizeof(input);
        size_t out_left = sizeof(output);
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        const size_t result = iconv(handle_, &in, &in_left, &out, &out_left);
        if (result == static_cast<size_t>(-1) || in_left != 0)
            return kUnmappedWidth;
        const int64_t written = static_cast<int64_t>(sizeof(output) - out_left);
        return written > 0 ? written : kUnmappedWidth;
    }

private:
    iconv_t handle_;
};

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

int64_t cp932_width(std::u16string_view text)
{
    thread_local Cp932Converter converter;
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            ++width;
            continue;
        }
        char32_t code_point = unit;
        if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            code_point = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            width += kUnmappedWidth;
            continue;
        }
        width += converter.valid() ? converter.width_of(code_point) : kUnmappedWidth;
    }
    return width;
}
