#include "app/section_position_box.h"

#include "model/c_number_text.h"
#include "model/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// Lists hold lo, at most this many inner positions, and hi.
constexpr int kMaxInnerPositions = 100;

std::string blanks_then(int blanks, const char* text, const char* end)
{
    return std::string(static_cast<size_t>(blanks), ' ') + std::string(text, end);
}

// floor(log10(size)) as the box's decade loop finds it in single precision; size is finite and > 0.
int decade_exponent(float size)
{
    int e = 0;
    float copy = size;
    if (size < 1.0f) {
        while (copy < 1.0f) {
            copy *= 10.0f;
            --e;
        }
    } else {
        copy /= 10.0f;
        while (copy >= 1.0f) {
            ++e;
            copy /= 10.0f;
        }
    }
    return e;
}

locale_t c_locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

std::string format_position_value(float x)
{
    char text[kMaxNumberTextLength];
    const int decimals = fixed_decimals_13(x);
    if (decimals >= 0) {
        return blanks_then(x < 0.0f ? 6 : 7, text, put_fixed(text, x, decimals));
    }
    return blanks_then(x > 0.0f ? 2 : 1, text, put_exponent(text, x, 6));
}

std::vector<float> section_position_list(float lo, float hi, float size)
{
    std::vector<float> positions{lo};
    if (size == 0.0f || !std::isfinite(size) || size < 0.0f) {
        return positions;
    }
    const double step = std::pow(10.0, decade_exponent(size) - 1);
    // The first multiple of the step above lo, in double: a quotient beyond 32-bit integers (a thin
    // model far from the origin) is truncated like any other.
    double g = std::trunc(static_cast<double>(lo) / step) * step;
    if (lo >= static_cast<float>(g)) {
        g += step;
    }
    float v = static_cast<float>(g);
    for (int i = 1; i <= kMaxInnerPositions; ++i) {
        positions.push_back(v);
        v = static_cast<float>(g + i * step);
        if (std::fabs(v) < size * 1e-10) {
            v = 0.0f;
        }
        if (!(v < hi)) {
            break;
        }
    }
    positions.push_back(hi);
    return positions;
}

std::vector<std::string> section_position_texts(float lo, float hi, float size)
{
    std::vector<std::string> texts;
    for (float position : section_position_list(lo, hi, size)) {
        texts.push_back(format_position_value(position));
    }
    return texts;
}

float parse_position_text(std::string_view text)
{
    const std::string copy(text);
    return static_cast<float>(strtod_l(copy.c_str(), nullptr, c_locale()));
}

float clamp_position(float v, float min, float max)
{
    if (v > max) {
        return max;
    }
    if (!(v >= min)) {
        return min;
    }
    return v;
}
