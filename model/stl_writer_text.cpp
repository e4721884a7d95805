// Text STL writer: the selected model as UTF-16LE text.
//
// File layout: the byte-order mark FF FE, then lines of ASCII characters stored as 16-bit
// little-endian code units, each ended by a line feed alone (no carriage return, no final zero):
//
//   solid
//    facet normal %e %e %e          (per facet: the stored normal nx, ny, nz)
//       outer loop
//         vertex %e %e %e           (three times: the positions in stored order)
//       endloop
//    endfacet
//   endsolid
//
// Numbers are the float widened to double as the C conversion %e prints it in the "C" locale
// (1.0 is 1.000000e+00). 7 lines per facet, 7n + 2 lines in all.
#include "model/c_number_text.h"
#include "model/stl_write_common.h"

#include <cstring>
#include <string_view>

namespace {

constexpr unsigned char kByteOrderMark[2] = {0xFF, 0xFE};
constexpr std::string_view kSolidLine = "solid\n";
constexpr std::string_view kEndSolidLine = "endsolid\n";
constexpr std::string_view kFacetNormal = " facet normal ";
constexpr std::string_view kOuterLoop = "    outer loop\n";
constexpr std::string_view kVertex = "      vertex ";
constexpr std::string_view kEndLoop = "    endloop\n";
constexpr std::string_view kEndFacet = " endfacet\n";
// Digits after the point of %e.
constexpr int kExponentDecimals = 6;
// Room for the seven ASCII lines of one facet, whatever the numbers.
constexpr size_t kFacetTextCapacity = 512;

// " x y z\n" after a keyword: three %e numbers separated by blanks.
char* put_three_numbers(char* out, const float* values)
{
    for (int k = 0; k < 3; ++k) {
        out = put_exponent(out, values[k], kExponentDecimals);
        *out++ = k < 2 ? ' ' : '\n';
    }
    return out;
}

// The seven lines of one facet (18 floats in the store's layout) as ASCII.
char* put_facet_lines(char* out, const float* facet)
{
    out = put_text(out, kFacetNormal);
    out = put_three_numbers(out, facet + 3);
    out = put_text(out, kOuterLoop);
    for (int k = 0; k < 3; ++k) {
        out = put_text(out, kVertex);
        out = put_three_numbers(out, facet + 6 * k);
    }
    out = put_text(out, kEndLoop);
    return put_text(out, kEndFacet);
}

// Writes ASCII text as UTF-16LE code units.
void put_utf16le(FileOutput& output, const char* text, size_t length)
{
    char* out = output.reserve(2 * length);
    for (size_t k = 0; k < length; ++k) {
        *out++ = text[k];
        *out++ = '\0';
    }
    output.commit(out);
}

void put_utf16le(FileOutput& output, std::string_view text)
{
    put_utf16le(output, text.data(), text.size());
}

} // namespace

bool ModelSet::write_stl_ascii(std::u16string path)
{
    return write_selected_model(
        *this, path,
        [](FileOutput& output, int32_t) {
            output.append(kByteOrderMark, sizeof kByteOrderMark);
            put_utf16le(output, kSolidLine);
        },
        [](FileOutput& output, const float* facet) {
            char text[kFacetTextCapacity];
            put_utf16le(output, text, static_cast<size_t>(put_facet_lines(text, facet) - text));
        },
        [](FileOutput& output) { put_utf16le(output, kEndSolidLine); });
}
