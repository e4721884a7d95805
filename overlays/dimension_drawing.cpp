/*
 * Turns one projected box edge into a technical-drawing dimension and writes it into that
 * dimension's slots of shared arrays. make_dimension_arrays must run first: it sizes every array
 * and fixes where each label's glyphs start, from label lengths measured beforehand.
 * build_dimension_annotation then fills one dimension's slots and formats the value with
 * format_dimension_value, emitting no more glyphs than the slot reserved.
 */
#include "overlays/dimension_drawing.h"

#include "model/c_number_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A printf conversion of the label: field width, decimals, and the exponent form or not.
struct LabelFormat {
    int width;
    int decimals;
    bool exponent;
};

LabelFormat label_format(float x)
{
    // A NaN or negative value fails every range test and takes the exponent form; -0 compares
    // equal to 0 and takes %8.5f.
    if (x >= 0.01f && x < 0.1f)
        return {10, 7, false};
    if (x >= 0.1f && x < 1.0f)
        return {9, 6, false};
    if (x == 0.0f || (x >= 1.0f && x < 10.0f))
        return {8, 5, false};
    if (x >= 10.0f && x < 100.0f)
        return {8, 4, false};
    if (x >= 100.0f && x < 1000.0f)
        return {8, 3, false};
    if (x >= 1000.0f && x < 10000.0f)
        return {8, 2, false};
    return {12, 5, true};
}

// Maps 0 to -1 and size to +1: with an 800-pixel width, pixel 400 gives 0.
float to_device(float pixel, float size) { return 2.0f * pixel / size - 1.0f; }

// Writes the points as (x, y) device pairs from out on; returns the end.
float* put_points(float* out, std::initializer_list<glm::vec2> points, const DimensionStyle& style)
{
    for (const glm::vec2& p : points) {
        *out++ = to_device(p.x, style.width);
        *out++ = to_device(p.y, style.height);
    }
    return out;
}

constexpr TextColour kLabelColour = {0.0f, 0.0f, 0.0f};
constexpr char kAxisLetters[3] = {'X', 'Y', 'Z'};

} // namespace

int32_t format_dimension_value(float value, std::span<char, kDimensionTextCapacity> text)
{
    const LabelFormat format = label_format(value);
    char digits[kMaxNumberTextLength];
    const double printed = value;
    const char* end = format.exponent ? put_exponent(digits, printed, format.decimals)
                                      : put_fixed(digits, printed, format.decimals);
    const size_t length = static_cast<size_t>(end - digits);
    // The field pads on the left; a longer text (not reached for float values) is cut to fit.
    const size_t padding = length < static_cast<size_t>(format.width) ? format.width - length : 0;
    // Example: for 5 the %8.5f text "5.00000" has 7 characters under width 8, so one space pads it
    // to " 5.00000" and 8 is returned. The total is capped at 15 to keep room for the zero byte.
    const size_t total = std::min(padding + length, text.size() - 1);
    std::memset(text.data(), ' ', padding);
    std::memcpy(text.data() + padding, digits, total - padding);
    text[total] = '\0';
    return static_cast<int32_t>(total);
}

DimensionArrays make_dimension_arrays(std::span<const int32_t> label_lengths)
{
    DimensionArrays arrays;
    const size_t dimensions = label_lengths.size();
    arrays.line.assign(dimensions * kDimensionLineFloats, 0.0f);
    arrays.fill.assign(dimensions * kDimensionFillFloats, 0.0f);
    arrays.frame.assign(dimensions * kDimensionFrameFloats, 0.0f);
    arrays.letter.assign(dimensions * kDimensionLetterFloats, 0.0f);
    arrays.text_start.resize(dimensions + 1);
    size_t glyphs = 0;
    for (size_t j = 0; j < dimensions; ++j) {
        // text_start holds running sums: label lengths 8, 9 and 12 give 0, 8, 17 and 29. A
        // negative length counts as 0.
        arrays.text_start[j] = glyphs;
        glyphs += static_cast<size_t>(std::max(label_lengths[j], 0));
    }
    arrays.text_start[dimensions] = glyphs;
    arrays.text.assign(glyphs * kGlyphQuadFloats, 0.0f);
    return arrays;
}

void build_dimension_annotation(const DimensionEdge& edge, float value, int32_t dimension, int32_t axis,
                                const DimensionStyle& style, DimensionArrays& arrays)
{
    const size_t j = static_cast<size_t>(dimension);
    if (dimension < 0 || j + 1 >= arrays.text_start.size() || axis < 0 || axis > 2)
        return;
    // n is the glyph count reserved for this label in text_start; it sets the label width and caps
    // the glyphs written.
    const int32_t n = static_cast<int32_t>(arrays.text_start[j + 1] - arrays.text_start[j]);
    const glm::vec2 d = edge.inward;
    const glm::vec2 e = edge.along;
    const float offset = style.offset;
    const float ext = 0.8f * offset;

    // inward points into the box, so subtracting it moves away from the box: the extension lines
    // start 2 pixels outside the edge's ends.
    const glm::vec2 a0 = edge.a - 2.0f * d;
    const glm::vec2 b0 = edge.b - 2.0f * d;
    const glm::vec2 a1 = a0 - offset * d;
    const glm::vec2 b1 = b0 - offset * d;
    const glm::vec2 a_line = a0 - ext * d;
    const glm::vec2 b_line = b0 - ext * d;
    // Example: an 8-character label is 87 pixels wide, with a 12-pixel letter cell up to the
    // separator, then eight 9-pixel cells from left + 13.
    const int32_t label_width = 9 * n + 15;
    const glm::vec2 middle = (a_line + b_line) / 2.0f;
    const float left = middle.x - 20.0f * d.x - static_cast<float>(label_width) / 2.0f;
    const float top = middle.y - 20.0f * d.y;
    const float right = left + static_cast<float>(label_width) - 1.0f;
    const float bottom = top + 16.0f;
    const float separator = left + 12.0f;

    // An edge seen end-on, or corners projected onto one pixel: no dimension at all.
    const glm::vec2 span = b_line - a_line;
    // Returning here writes nothing, so this dimension's slots keep what they held.
    if (std::sqrt(span.x * span.x + span.y * span.y) <= 3.0f)
        return;

    // Seven lines: the two extension lines, the dimension line, then two strokes at each end
    // running 10 pixels back along the line and 3 to either side. This puts each arrowhead's point
    // on an extension line.
    put_points(&arrays.line[j * kDimensionLineFloats],
               {a0, a1, b0, b1, a_line, b_line, a_line, a_line + 10.0f * e + 3.0f * d, a_line,
                a_line + 10.0f * e - 3.0f * d, b_line, b_line - 10.0f * e + 3.0f * d, b_line,
                b_line - 10.0f * e - 3.0f * d},
               style);
    put_points(&arrays.fill[j * kDimensionFillFloats],
               {{left, top}, {right, bottom}, {right, top}, {left, top}, {left, bottom}, {right, bottom}}, style);
    put_points(&arrays.frame[j * kDimensionFrameFloats],
               {{left, top}, {right, top}, {left, bottom}, {right, bottom}, {left, top}, {left, bottom}, {right, top},
                {right, bottom}, {separator, top}, {separator, bottom}},
               style);

    const TextTarget window{style.width, style.height};
    emit_glyph_quad(glyph_of(style.arial15, kAxisLetters[axis]), left + 1.0f, top + 1.0f, window, kLabelColour,
                    std::span<float, kGlyphQuadFloats>(&arrays.letter[j * kDimensionLetterFloats], kGlyphQuadFloats));

    // Every character, spaces included, takes a cell of 9 pixels; the glyph's advance is not used.
    char text[kDimensionTextCapacity];
    // A text shorter than n leaves the remaining glyph slots as they were; a longer one is cut to
    // n.
    const int32_t length = std::min(format_dimension_value(value, text), n);
    float* label = &arrays.text[arrays.text_start[j] * kGlyphQuadFloats];
    for (int32_t c = 0; c < length; ++c) {
        emit_glyph_quad(glyph_of(style.arial15, text[c]), left + 13.0f + 9.0f * static_cast<float>(c), top + 1.0f,
                        window, kLabelColour,
                        std::span<float, kGlyphQuadFloats>(label + static_cast<size_t>(c) * kGlyphQuadFloats,
                                                           kGlyphQuadFloats));
    }
}
