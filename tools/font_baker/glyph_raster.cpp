// FreeType rendering of the glyphs of one font.
#include "tools/font_baker/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>

namespace {

// Printable ASCII, space through tilde; the loop below renders every code in this range, so the
// result holds 95 glyphs in code order.
constexpr int32_t kFirstCode = 32;
constexpr int32_t kLastCode = 126;
constexpr int32_t kDpi = 72;           // at 72 dpi one point is one pixel
constexpr double kUnits26_6 = 64.0;    // FreeType's 26.6 fixed point
constexpr double kSixteenthsPer26_6 = 16.0 / 64.0;

// Owns the library and the face so that every early return of render_glyphs frees them; the face
// is released before the library that made it, and a null member is skipped.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// Builds a message such as "cannot open font a.ttf (FreeType error 1)"; the error text is bounded
// by the 64-byte buffer.
std::string describe(const char* what, const std::string& path, FT_Error code)
{
    char text[64];
    std::snprintf(text, sizeof text, " (FreeType error %d)", static_cast<int>(code));
    return std::string(what) + " " + path + text;
}

// Copies a rendered glyph, whatever the pitch of FreeType's bitmap.
void copy_coverage(const FT_Bitmap& bitmap, BakedGlyph& glyph)
{
    glyph.width = static_cast<int32_t>(bitmap.width);
    glyph.height = static_cast<int32_t>(bitmap.rows);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    for (int32_t row = 0; row < glyph.height; ++row) {
        // Rows are stepped by the bitmap's pitch, which may be larger than its width when FreeType
        // pads rows, while the copy is packed at exactly width bytes per row.
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (int32_t col = 0; col < glyph.width; ++col)
            glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) + static_cast<size_t>(col)] = source[col];
    }
}

} // namespace

bool render_glyphs(const std::string& font_path, int32_t pixel_height, std::vector<BakedGlyph>& glyphs,
                   std::string& error)
{
    FreeTypeFace ft;
    if (FT_Error e = FT_Init_FreeType(&ft.library)) {
        error = describe("cannot start FreeType for", font_path, e);
        return false;
    }
    if (FT_Error e = FT_New_Face(ft.library, font_path.c_str(), 0, &ft.face)) {
        error = describe("cannot open font", font_path, e);
        return false;
    }
    FT_Face face = ft.face;
    // FreeType gives the descender as a negative number, so this difference is the full height
    // from descent to ascent in font units.
    const double line_units = static_cast<double>(face->ascender) - static_cast<double>(face->descender);
    // Bitmap-only faces and faces without a positive line height are rejected, since the scaling
    // below divides by line_units.
    if (!FT_IS_SCALABLE(face) || line_units <= 0) {
        error = "not a scalable font with a line height: " + font_path;
        return false;
    }
    // Scale so that ascent minus descent spans pixel_height pixels.
    const double em_pixels = pixel_height * static_cast<double>(face->units_per_EM) / line_units;
    // Example: units_per_EM 1000, ascender 900 and descender -300 give line_units 1200; at
    // pixel_height 24 the em is 20 pixels, passed as 1280 in 26.6 units. At 72 dpi a point equals
    // a pixel, and a width of 0 means the same as the height.
    if (FT_Error e = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em_pixels * kUnits26_6)), kDpi, kDpi)) {
        error = describe("cannot size font", font_path, e);
        return false;
    }
    // The ascent in pixels at this scale, 18 in the example above; it is the baseline's distance
    // below the top of the line.
    const int32_t ascent_pixels = static_cast<int32_t>(std::lround(face->ascender * em_pixels / face->units_per_EM));

    // The output is emptied first; after a failure it holds the glyphs rendered before the failing
    // one.
    glyphs.clear();
    for (int32_t code = kFirstCode; code <= kLastCode; ++code) {
        if (FT_Error e = FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) {
            error = describe(("cannot render character " + std::to_string(code) + " of").c_str(), font_path, e);
            return false;
        }
        const FT_GlyphSlot slot = face->glyph;
        // A bitmap with no rows, as for a blank glyph, is accepted whatever its pixel mode.
        if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && slot->bitmap.rows > 0) {
            error = "glyph " + std::to_string(code) + " is not an 8-bit coverage bitmap in " + font_path;
            return false;
        }
        BakedGlyph glyph;
        glyph.code = code;
        copy_coverage(slot->bitmap, glyph);
        // A glyph with no width or no height is made fully empty, the form of a blank glyph that
        // the atlas leaves unplaced.
        if (glyph.width == 0 || glyph.height == 0) {
            glyph.width = glyph.height = 0;
            glyph.coverage.clear();
        }
        glyph.offset_x = slot->bitmap_left;
        // Rows from the top of the line down to the bitmap's top row: with ascent 18 and
        // bitmap_top 14 the glyph starts 4 rows down.
        glyph.offset_y = ascent_pixels - slot->bitmap_top;
        // The advance is in 26.6 units; scaling by 16/64 gives sixteenths of a pixel, so 640 (10
        // pixels) becomes 160.
        glyph.advance_16 = static_cast<int32_t>(std::lround(static_cast<double>(slot->advance.x) * kSixteenthsPer26_6));
        glyphs.push_back(std::move(glyph));
    }
    return true;
}
