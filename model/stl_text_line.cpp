#include "model/stl_text_line.h"

#include "model/utf8_scan.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// Longest token: a piece holds at most 255 units.
constexpr size_t kMaxTokenLength = LineReader::kMaxPieceUnits;

bool is_ascii_space(char32_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// White space at the ends of a line: ASCII and the Unicode space separators and line breaks
// (U+2007 and the no-break spaces excluded).
bool is_space(char32_t c)
{
    return is_ascii_space(c) || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000;
}

// The visible part of a line: up to its first NUL.
template <class Unit>
std::basic_string_view<Unit> visible(std::basic_string_view<Unit> text)
{
    const size_t nul = text.find(Unit(0));
    return nul == text.npos ? text : text.substr(0, nul);
}

// Start of the text after leading white space.
size_t skip_leading_space(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte < 0x80) {
            if (!is_ascii_space(byte))
                break;
            ++i;
            continue;
        }
        const Utf8Char c = decode_utf8(text.substr(i));
        if (!is_space(c.code_point))
            break;
        i += c.length;
    }
    return i;
}

size_t skip_leading_space(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    return i;
}

// Tokens of a trimmed line, left to right.
template <class Unit>
class Tokens {
public:
    explicit Tokens(std::basic_string_view<Unit> text) : text_(text) {}

    bool next(std::basic_string_view<Unit>& token)
    {
        while (pos_ < text_.size() && is_ascii_space(text_[pos_]))
            ++pos_;
        if (pos_ == text_.size())
            return false;
        const size_t start = pos_;
        while (pos_ < text_.size() && !is_ascii_space(text_[pos_]))
            ++pos_;
        token = text_.substr(start, pos_ - start);
        return true;
    }

    // Passes over tokens up to and including one equal to keyword; false when none is left.
    bool skip_past(std::string_view keyword)
    {
        std::basic_string_view<Unit> token;
        while (next(token)) {
            if (equals(token, keyword))
                return true;
        }
        return false;
    }

private:
    static bool equals(std::basic_string_view<Unit> token, std::string_view keyword)
    {
        if (token.size() != keyword.size())
            return false;
        for (size_t i = 0; i < token.size(); ++i) {
            if (token[i] != static_cast<Unit>(keyword[i]))
                return false;
        }
        return true;
    }

    std::basic_string_view<Unit> text_;
    size_t pos_ = 0;
};

std::optional<float> token_value(std::string_view token) { return parse_c_float(token); }

// A UTF-16 token as narrow text: its ASCII lead (any other character ends a number anyway).
std::optional<float> token_value(std::u16string_view token)
{
    char narrow[kMaxTokenLength];
    size_t length = 0;
    while (length < token.size() && length < kMaxTokenLength && token[length] < 0x80) {
        narrow[length] = static_cast<char>(token[length]);
        ++length;
    }
    return parse_c_float(std::string_view(narrow, length));
}

// After the keywords, three number tokens.
template <class Unit>
std::optional<glm::vec3> parse_keyword_line(std::basic_string_view<Unit> text, std::string_view first,
                                            std::string_view second)
{
    text = visible(text);
    Tokens<Unit> tokens(text.substr(skip_leading_space(text)));
    if (!tokens.skip_past(first) || (!second.empty() && !tokens.skip_past(second)))
        return std::nullopt;
    glm::vec3 values;
    for (int axis = 0; axis < 3; ++axis) {
        std::basic_string_view<Unit> token;
        if (!tokens.next(token))
            return std::nullopt;
        const std::optional<float> value = token_value(token);
        if (!value)
            return std::nullopt;
        values[axis] = *value;
    }
    return values;
}

std::optional<glm::vec3> parse_line(const LinePiece& line, std::string_view first, std::string_view second)
{
    return line.is_wide ? parse_keyword_line(line.wide, first, second)
                        : parse_keyword_line(line.narrow, first, second);
}

locale_t c_locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal text (optional minus, digits or a point first, not a hexadecimal prefix), which
// from_chars reads exactly as strtof does.
bool is_plain_decimal(std::string_view token)
{
    size_t i = token.size() > 0 && token[0] == '-' ? 1 : 0;
    if (i >= token.size() || !(is_digit(token[i]) || token[i] == '.'))
        return false;
    return !(token[i] == '0' && i + 1 < token.size() && (token[i + 1] == 'x' || token[i + 1] == 'X'));
}

} // namespace

bool is_blank_line(const LinePiece& line)
{
    if (line.is_wide) {
        const std::u16string_view text = visible(line.wide);
        return skip_leading_space(text) == text.size();
    }
    const std::string_view text = visible(line.narrow);
    return skip_leading_space(text) == text.size();
}

std::optional<glm::vec3> parse_facet_line(const LinePiece& line) { return parse_line(line, "facet", "normal"); }

std::optional<glm::vec3> parse_vertex_line(const LinePiece& line) { return parse_line(line, "vertex", {}); }

std::optional<float> parse_c_float(std::string_view token)
{
    if (token.size() > kMaxTokenLength)
        token = token.substr(0, kMaxTokenLength);
    // Fast path for the usual numbers; zero, subnormal and out-of-range results go to strtof_l,
    // which decides whether the value is out of range exactly as stof does.
    if (is_plain_decimal(token)) {
        float value;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec == std::errc() && std::isnormal(value))
            return value;
    }
    char text[kMaxTokenLength + 1];
    token.copy(text, token.size());
    text[token.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const float value = strtof_l(text, &end, c_locale());
    if (end == text || errno == ERANGE)
        return std::nullopt;
    return value;
}
