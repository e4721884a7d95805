// font_baker: bakes the three bitmap fonts of the view into C++ source at build time.
//
//   font_baker <output.cpp> <serif.ttf> <sans.ttf>
//
// times14 and times20 come from the serif face, arial15 from the sans face; each is rendered at
// its pixel height, placed in its fixed bitmap and packed. Exits with 1, writing nothing, when a
// face cannot be read or a font does not fit its bitmap, so that the build fails.
#include "render/fonts/bitmap_font.h"
#include "render/fonts/packed_font.h"
#include "tools/font_baker/font_source_writer.h"
#include "tools/font_baker/glyph_atlas.h"
#include "tools/font_baker/glyph_raster.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum FaceArgument { serif_face = 2, sans_face = 3 };

struct FontBake {
    const char* name;
    FaceArgument face;
    int32_t pixel_height;
    int32_t width;
    int32_t height;
};

// In texture order.
constexpr FontBake kFonts[] = {
    {"times14", serif_face, 14, kFontTimes14Width, kFontTimes14Height},
    {"times20", serif_face, 20, kFontTimes20Width, kFontTimes20Height},
    {"arial15", sans_face, 15, kFontArial15Width, kFontArial15Height},
};

bool bake(const FontBake& font, const std::string& face_path, std::string& source)
{
    std::vector<BakedGlyph> glyphs;
    std::string error;
    if (!render_glyphs(face_path, font.pixel_height, glyphs, error)) {
        std::fprintf(stderr, "font_baker: %s: %s\n", font.name, error.c_str());
        return false;
    }
    int32_t rows_used = 0;
    if (!place_glyphs(glyphs, font.width, font.height, rows_used)) {
        std::fprintf(stderr, "font_baker: %s does not fit its %d x %d bitmap (needs %d rows plus the border)\n",
                     font.name, font.width, font.height, rows_used);
        return false;
    }
    const std::vector<uint8_t> bitmap = draw_glyph_bitmap(glyphs, font.width, font.height);
    const std::vector<uint32_t> words = pack_font_bitmap(bitmap, font.width, font.height);
    const std::string text = font_source(font.name, glyphs, font.width, font.height, words);
    if (text.empty()) {
        std::fprintf(stderr, "font_baker: %s has a value outside its table's range\n", font.name);
        return false;
    }
    std::printf("font_baker: %s from %s: %d of %d rows, %zu words\n", font.name, face_path.c_str(), rows_used,
                font.height, words.size());
    source += text;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: font_baker <output.cpp> <serif.ttf> <sans.ttf>\n");
        return 1;
    }
    std::string source = font_source_prologue();
    for (const FontBake& font : kFonts) {
        if (!bake(font, argv[font.face], source))
            return 1;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "font_baker: cannot write %s\n", argv[1]);
        return 1;
    }
    const bool written = std::fwrite(source.data(), 1, source.size(), out) == source.size();
    if (std::fclose(out) != 0 || !written) {
        std::remove(argv[1]);
        std::fprintf(stderr, "font_baker: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
