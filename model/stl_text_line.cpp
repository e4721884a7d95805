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

// Whether the text holds only white space up to the end of its line (a NUL ends the line).
template <class Unit>
bool only_space_to_line_end(std::basic_string_view<Unit> text)
{
    const size_t start = skip_leading_space(text);
    return start == text.size() || text[start] == 0;
}

// Tokens of a trimmed line, left to right.
template <class Unit>
class Tokens {
public:
    explicit Tokens(std::basic_string_view<Unit> text) : text_(text) {}

    // A NUL ends the line.
    bool next(std::basic_string_view<Unit>& token)
    {
        if (!to_next_token())
            return false;
        const size_t start = pos_;
        finish_token(0);
        token = text_.substr(start, pos_ - start);
        return true;
    }

    // The line from the next token on; false when no token is left.
    bool rest(std::basic_string_view<Unit>& text)
    {
        if (!to_next_token())
            return false;
        text = text_.substr(pos_);
        return true;
    }

    // Moves past the current token, of which the first `known` units have been read.
    void finish_token(size_t known)
    {
        pos_ += known;
        while (pos_ < text_.size() && !is_ascii_space(text_[pos_]) && text_[pos_] != 0)
            ++pos_;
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
    // Skips white space; false at the end of the line.
    bool to_next_token()
    {
        while (pos_ < text_.size() && is_ascii_space(text_[pos_]))
            ++pos_;
        return pos_ < text_.size() && text_[pos_] != 0;
    }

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

// The number at the start of text, a token and the rest of its line: a number never reaches past
// white space or NUL, so it reads as the token alone would. consumed = the units it took.
bool number_at(std::string_view text, float& value, size_t& consumed)
{
    return parse_c_float_prefix(text, value, consumed);
}

// UTF-16 text as narrow text: the token's ASCII lead (any other character ends a number anyway).
bool number_at(std::u16string_view text, float& value, size_t& consumed)
{
    char narrow[kMaxTokenLength];
    size_t length = 0;
    while (length < text.size() && length < kMaxTokenLength && text[length] < 0x80 && text[length] != 0 &&
           !is_ascii_space(text[length])) {
        narrow[length] = static_cast<char>(text[length]);
        ++length;
    }
    return parse_c_float_prefix(std::string_view(narrow, length), value, consumed);
}

// How much of a number token must read as the number.
enum class NumberToken {
    leading_part, // only the leading part counts, whatever follows it
    whole,        // nothing may follow the number within its token
};

// After the keywords, three number tokens.
template <class Unit>
std::optional<glm::vec3> parse_keyword_line(std::basic_string_view<Unit> text, std::string_view first,
                                            std::string_view second, NumberToken number_token)
{
    Tokens<Unit> tokens(text.substr(skip_leading_space(text)));
    if (!tokens.skip_past(first) || (!second.empty() && !tokens.skip_past(second)))
        return std::nullopt;
    glm::vec3 values;
    for (int axis = 0; axis < 3; ++axis) {
        std::basic_string_view<Unit> rest;
        size_t consumed = 0;
        if (!tokens.rest(rest) || !number_at(rest, values[axis], consumed))
            return std::nullopt;
        // The number ends its token, or the line but for the white space trimmed from its end.
        const std::basic_string_view<Unit> after = rest.substr(consumed);
        const bool token_ends = (!after.empty() && is_ascii_space(after[0])) || only_space_to_line_end(after);
        if (number_token == NumberToken::whole && !token_ends)
            return std::nullopt;
        tokens.finish_token(consumed);
    }
    return values;
}

std::optional<glm::vec3> parse_line(const LinePiece& line, std::string_view first, std::string_view second,
                                    NumberToken number_token)
{
    return line.is_wide ? parse_keyword_line(line.wide, first, second, number_token)
                        : parse_keyword_line(line.narrow, first, second, number_token);
}

locale_t c_locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that are exact floats.
constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr uint64_t kExactFloatSignificand = uint64_t{1} << 24;
constexpr int kMaxDigits = 19;

// Plain decimal text whose value one float multiplication or division gives correctly rounded:
// a significand below 2^24 and a power of ten within 10 (both exact floats). Covers what "%e" and
// "%f" print for ordinary coordinates; empty for anything else (including zero, which strtof
// signs).
bool fast_decimal(std::string_view token, float& out, size_t& consumed)
{
    size_t i = 0;
    const bool negative = !token.empty() && token[0] == '-';
    if (negative)
        ++i;
    uint64_t significand = 0;
    int digits = 0;
    int exponent = 0;
    bool any_digit = false;
    auto take_digit = [&](char c, bool after_point) {
        any_digit = true;
        if (significand == 0 && c == '0') {
            exponent -= after_point ? 1 : 0;
            return true;
        }
        if (digits == kMaxDigits)
            return false;
        significand = significand * 10 + static_cast<uint64_t>(c - '0');
        ++digits;
        exponent -= after_point ? 1 : 0;
        return true;
    };
    for (; i < token.size() && is_digit(token[i]); ++i) {
        if (!take_digit(token[i], false))
            return false;
    }
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && is_digit(token[i]); ++i) {
            if (!take_digit(token[i], true))
                return false;
        }
    }
    if (!any_digit || significand == 0 || significand >= kExactFloatSignificand)
        return false;
    // An exponent counts only with at least one digit; "1e" and "1e+" read as 1.
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        size_t j = i + 1;
        const bool negative_exponent = j < token.size() && token[j] == '-';
        if (j < token.size() && (token[j] == '-' || token[j] == '+'))
            ++j;
        if (j < token.size() && is_digit(token[j])) {
            int value = 0;
            for (; j < token.size() && is_digit(token[j]); ++j) {
                if (value > 100)
                    return false;
                value = value * 10 + (token[j] - '0');
            }
            exponent += negative_exponent ? -value : value;
            i = j;
        }
    }
    if (exponent < -10 || exponent > 10)
        return false;
    const auto value = static_cast<float>(significand);
    const float magnitude = exponent < 0 ? value / kPowersOfTen[-exponent] : value * kPowersOfTen[exponent];
    out = negative ? -magnitude : magnitude;
    consumed = i;
    return true;
}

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
    // A NUL ends the visible line; it is no white space, so the skip stops at it.
    return line.is_wide ? only_space_to_line_end(line.wide) : only_space_to_line_end(line.narrow);
}

namespace {

template <class Unit>
bool begins_with_ignoring_case(std::basic_string_view<Unit> text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const Unit unit = text[i];
        const Unit lower = unit >= Unit('A') && unit <= Unit('Z') ? static_cast<Unit>(unit - Unit('A') + Unit('a')) : unit;
        if (lower != static_cast<Unit>(word[i]))
            return false;
    }
    return true;
}

template <class Unit>
bool begins_with_solid(std::basic_string_view<Unit> text)
{
    text.remove_prefix(skip_leading_space(text));
    return begins_with_ignoring_case(text, "solid") || begins_with_ignoring_case(text, "endsolid");
}

// The keywords that begin the lines of a facet.
constexpr std::string_view kFacetKeywords[] = {"facet", "outer", "vertex", "endloop", "endfacet"};

// Whether text begins with the units of word.
template <class Unit, class WordUnit>
bool begins_with(std::basic_string_view<Unit> text, std::basic_string_view<WordUnit> word)
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (text[i] != static_cast<Unit>(word[i]))
            return false;
    }
    return true;
}

// Whether token, not empty, is the start of word.
template <class Unit>
bool starts_word(std::basic_string_view<Unit> token, std::string_view word)
{
    return !token.empty() && token.size() <= word.size() && begins_with(token, word.substr(0, token.size()));
}

template <class Unit>
bool begins_facet_line(std::basic_string_view<Unit> text, bool file_stops_in_it)
{
    text.remove_prefix(skip_leading_space(text));
    size_t token_length = 0;
    while (token_length < text.size() && !is_ascii_space(text[token_length]) && text[token_length] != 0)
        ++token_length;
    const std::basic_string_view<Unit> token = text.substr(0, token_length);
    for (const std::string_view keyword : kFacetKeywords) {
        if (begins_with(text, keyword))
            return true;
        // A file that stops inside the line may have cut its keyword short; "e", "en" and "end"
        // may as well be left of "endsolid".
        if (file_stops_in_it && starts_word(token, keyword) && !starts_word(token, "endsolid"))
            return true;
    }
    return false;
}

} // namespace

bool begins_with_solid(const LinePiece& line)
{
    return line.is_wide ? begins_with_solid(line.wide) : begins_with_solid(line.narrow);
}

bool begins_facet_line(const LinePiece& line)
{
    return line.is_wide ? begins_facet_line(line.wide, line.unterminated)
                        : begins_facet_line(line.narrow, line.unterminated);
}

// Old exporters write texts such as "-1.#IND00e+000" into normals: their leading numbers are kept
// rather than the model refused. A coordinate, though, is wholly a number: "0,5" is no 0.
std::optional<glm::vec3> parse_facet_line(const LinePiece& line)
{
    return parse_line(line, "facet", "normal", NumberToken::leading_part);
}

std::optional<glm::vec3> parse_vertex_line(const LinePiece& line)
{
    return parse_line(line, "vertex", {}, NumberToken::whole);
}

bool parse_c_float_prefix(std::string_view token, float& value, size_t& consumed)
{
    if (token.size() > kMaxTokenLength)
        token = token.substr(0, kMaxTokenLength);
    // Fast paths for the usual numbers; zero, subnormal and out-of-range results go to strtof_l,
    // which rounds them correctly and tells overflow apart.
    if (is_plain_decimal(token)) {
        if (fast_decimal(token, value, consumed))
            return true;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec == std::errc() && std::isnormal(value)) {
            consumed = static_cast<size_t>(result.ptr - token.data());
            return true;
        }
    }
    char text[kMaxTokenLength + 1];
    token.copy(text, token.size());
    text[token.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    value = strtof_l(text, &end, c_locale());
    consumed = static_cast<size_t>(end - text);
    // Underflow gives the nearest float (a subnormal or zero): a file written with the smallest
    // floats reads back. Only a value beyond the float range is refused.
    return end != text && !(errno == ERANGE && std::isinf(value));
}

bool parse_c_float(std::string_view token, float& value)
{
    size_t consumed;
    return parse_c_float_prefix(token, value, consumed);
}

std::optional<float> parse_c_float(std::string_view token)
{
    float value;
    if (!parse_c_float(token, value))
        return std::nullopt;
    return value;
}
