// C++ text of a baked font. Integers only, so the process locale plays no part.
#include "tools/font_baker/font_source_writer.h"

#include "render/fonts/packed_font.h"

#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr int kValuesPerLine = 16;
constexpr int kWordsPerLine = 8;

bool fits_unsigned16(int32_t v) { return v >= 0 && v <= std::numeric_limits<uint16_t>::max(); }
bool fits_signed16(int32_t v)
{
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

void append_table(std::string& out, const char* field, std::span<const BakedGlyph> glyphs,
                  const std::function<int32_t(const BakedGlyph&)>& value)
{
    out += "    {{ // ";
    out += field;
    out += "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%d,", static_cast<int>(value(glyphs[i])));
        out += (i % kValuesPerLine == 0) ? "        " : " ";
        out += number;
        if (i % kValuesPerLine == kValuesPerLine - 1 || i + 1 == glyphs.size())
            out += "\n";
    }
    out += "    }},\n";
}

} // namespace

std::string font_source_prologue()
{
    return "// Generated at build time by font_baker from the Liberation fonts of Debian's fonts-liberation\n"
           "// (licence terms in /usr/share/doc/fonts-liberation/copyright). Do not edit; do not commit.\n"
           "#include \"render/fonts/packed_font.h\"\n";
}

std::string font_source(const std::string& name, std::span<const BakedGlyph> glyphs, int32_t width, int32_t height,
                        std::span<const uint32_t> words)
{
    if (glyphs.size() != static_cast<size_t>(kGlyphCount))
        return {};
    for (const BakedGlyph& g : glyphs) {
        if (!fits_unsigned16(g.s) || !fits_unsigned16(g.t) || !fits_unsigned16(g.width) || !fits_unsigned16(g.height)
            || !fits_signed16(g.offset_x) || !fits_signed16(g.offset_y) || !fits_unsigned16(g.advance_16))
            return {};
    }

    std::string out = "\nnamespace {\nconstexpr uint32_t " + name + "_words[] = {\n";
    for (size_t i = 0; i < words.size(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "0x%08xu,", static_cast<unsigned>(words[i]));
        out += (i % kWordsPerLine == 0) ? "    " : " ";
        out += number;
        if (i % kWordsPerLine == kWordsPerLine - 1 || i + 1 == words.size())
            out += "\n";
    }
    out += "};\n} // namespace\n\n";

    char size[64];
    std::snprintf(size, sizeof size, "    %d, %d, %s_words,\n", static_cast<int>(width), static_cast<int>(height),
                  name.c_str());
    out += "extern const PackedFont packed_font_" + name + " = {\n";
    out += size;
    append_table(out, "s", glyphs, [](const BakedGlyph& g) { return g.s; });
    append_table(out, "t", glyphs, [](const BakedGlyph& g) { return g.t; });
    append_table(out, "w", glyphs, [](const BakedGlyph& g) { return g.width; });
    append_table(out, "h", glyphs, [](const BakedGlyph& g) { return g.height; });
    append_table(out, "x", glyphs, [](const BakedGlyph& g) { return g.offset_x; });
    append_table(out, "y", glyphs, [](const BakedGlyph& g) { return g.offset_y; });
    append_table(out, "a", glyphs, [](const BakedGlyph& g) { return g.advance_16; });
    out += "};\n";
    return out;
}
