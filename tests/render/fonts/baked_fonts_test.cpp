// The three baked fonts: sizes, exact pack/unpack round trips, glyph boxes inside the bitmap with a
// blank border and gutters, and the shape of the text line.
#include "render/fonts/bitmap_font.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The expected bitmap of one baked font at one byte per texel, so bytes is width times height,
// e.g. 128 × 62 = 7936 for times14.
struct FontCase {
    std::string name;
    FontIndex index;
    int32_t width;
    int32_t height;
    size_t bytes;
};

const FontCase kFontCases[] = {
    {"times14", font_index_times14, 128, 62, 7936},
    {"times20", font_index_times20, 256, 60, 15360},
    {"arial15", font_index_arial15, 128, 70, 8960},
};

struct Box {
    int32_t left, top, right, bottom; // right and bottom exclusive
};

// The packed origin s, t plus the size w, h gives the exclusive far edges: s = 10 and w = 5 give
// columns 10 to 14.
Box texel_box(const PackedFont& f, int32_t k)
{
    return {f.s[k], f.t[k], f.s[k] + f.w[k], f.t[k] + f.h[k]};
}

// A glyph with no width or height has no texels; of the tested glyphs only index 0, the space, may
// be like this.
bool is_blank(const PackedFont& f, int32_t k) { return f.w[k] == 0 || f.h[k] == 0; }

// The glyph table starts at kFirstGlyphCode, so a character's index is its code minus that first
// code.
const GlyphMetrics& glyph(const BitmapFont& font, char c) { return font.glyphs[static_cast<size_t>(c - kFirstGlyphCode)]; }

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

// Each test reads the packed source directly or builds a fresh BitmapFont from the parameter's
// font index.
class BakedFont : public testing::TestWithParam<FontCase> {
protected:
    const PackedFont& source() const { return packed_font_of(GetParam().index); }
    BitmapFont font() const { return build_bitmap_font(GetParam().index); }
    // The bitmap is row-major, so texel (x, y) sits at y × width + x, computed in size_t.
    uint8_t texel(const BitmapFont& f, int32_t x, int32_t y) const
    {
        return f.bitmap[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)];
    }
};

TEST_P(BakedFont, HasTheBitmapSizeOfItsTexture)
{
    const BitmapFont f = font();
    EXPECT_EQ(f.width, GetParam().width);
    EXPECT_EQ(f.height, GetParam().height);
    EXPECT_EQ(f.bitmap.size(), GetParam().bytes);
}

// Packing the unpacked bitmap must give back the stored words, and unpacking those must give back
// the same bitmap, so neither direction changes a texel.
TEST_P(BakedFont, PackAndUnpackRoundTripExactly)
{
    const PackedFont& packed = source();
    std::vector<uint8_t> bitmap(static_cast<size_t>(packed.width * packed.height));
    ASSERT_TRUE(unpack_font_bitmap(packed.words, packed.width, packed.height, bitmap));
    const std::vector<uint32_t> words = pack_font_bitmap(bitmap, packed.width, packed.height);
    EXPECT_EQ(words, std::vector<uint32_t>(packed.words.begin(), packed.words.end()));

    std::vector<uint8_t> again(bitmap.size());
    ASSERT_TRUE(unpack_font_bitmap(words, packed.width, packed.height, again));
    EXPECT_EQ(again, bitmap);
}

// A zero texel is blank; every texel of the first and last row and column must be zero.
TEST_P(BakedFont, OutermostRowsAndColumnsAreBlank)
{
    const BitmapFont f = font();
    for (int32_t x = 0; x < f.width; ++x) {
        EXPECT_EQ(texel(f, x, 0), 0) << x;
        EXPECT_EQ(texel(f, x, f.height - 1), 0) << x;
    }
    for (int32_t y = 0; y < f.height; ++y) {
        EXPECT_EQ(texel(f, 0, y), 0) << y;
        EXPECT_EQ(texel(f, f.width - 1, y), 0) << y;
    }
}

// Each printable box must start at least one texel in and end, exclusively, at most one texel
// before the far edge: with width 128, right may be 127, so column 126 is the last inked one.
TEST_P(BakedFont, EveryPrintableGlyphHasInkInsideTheBorder)
{
    const PackedFont& packed = source();
    const BitmapFont f = font();
    EXPECT_TRUE(is_blank(packed, 0)) << "the space";
    for (int32_t k = 1; k < kGlyphCount; ++k) {
        const char code = static_cast<char>(k + kFirstGlyphCode);
        ASSERT_FALSE(is_blank(packed, k)) << code;
        const Box b = texel_box(packed, k);
        EXPECT_GE(b.left, 1) << code;
        EXPECT_GE(b.top, 1) << code;
        EXPECT_LE(b.right, f.width - 1) << code;
        EXPECT_LE(b.bottom, f.height - 1) << code;
        int32_t ink = 0;
        for (int32_t y = b.top; y < b.bottom; ++y)
            for (int32_t x = b.left; x < b.right; ++x)
                ink += texel(f, x, y) != 0;
        EXPECT_GT(ink, 0) << code;
    }
}

// The comparisons are strict on exclusive edges: p.right = 10 with q.left = 10 would make the
// boxes adjacent and fails, while q.left = 11 leaves column 10 blank and passes.
TEST_P(BakedFont, GlyphBoxesNeitherOverlapNorTouch)
{
    // linear filtering reads half a texel around a box, so two boxes need a blank texel between them
    const PackedFont& packed = source();
    for (int32_t a = 1; a < kGlyphCount; ++a) {
        const Box p = texel_box(packed, a);
        for (int32_t b = a + 1; b < kGlyphCount; ++b) {
            const Box q = texel_box(packed, b);
            const bool apart = p.right < q.left || q.right < p.left || p.bottom < q.top || q.bottom < p.top;
            EXPECT_TRUE(apart) << static_cast<char>(a + kFirstGlyphCode) << " and " << static_cast<char>(b + kFirstGlyphCode);
        }
    }
}

// Every texel inside a printable glyph's box is marked, then any nonzero texel left unmarked fails
// with its x and y.
TEST_P(BakedFont, NoInkOutsideTheGlyphBoxes)
{
    const PackedFont& packed = source();
    const BitmapFont f = font();
    std::vector<bool> inside(f.bitmap.size(), false);
    for (int32_t k = 1; k < kGlyphCount; ++k) {
        const Box b = texel_box(packed, k);
        for (int32_t y = b.top; y < b.bottom; ++y)
            for (int32_t x = b.left; x < b.right; ++x)
                inside[static_cast<size_t>(y * f.width + x)] = true;
    }
    for (size_t i = 0; i < f.bitmap.size(); ++i)
        EXPECT_TRUE(f.bitmap[i] == 0 || inside[i]) << "texel " << i % f.width << ", " << i / f.width;
}

// The descender bound is a third of the bitmap height in integer division, 20 for times14's 62
// rows.
TEST_P(BakedFont, GlyphsSitOnOneTextLine)
{
    // y is measured down from the top of the line: capitals start near the top, small letters lower,
    // descenders reach below the baseline that x, X and digits share
    const BitmapFont f = font();
    const GlyphMetrics& x = glyph(f, 'x');
    const GlyphMetrics& X = glyph(f, 'X');
    EXPECT_GE(X.y0, 0);
    EXPECT_LT(X.y0, x.y0);
    EXPECT_EQ(X.y1, x.y1);
    EXPECT_EQ(glyph(f, '0').y1, x.y1);
    EXPECT_GT(glyph(f, 'g').y1, x.y1);
    EXPECT_LE(glyph(f, 'g').y1, GetParam().height / 3);
    EXPECT_GT(glyph(f, ' ').advance_int, 0);
    EXPECT_GT(glyph(f, 'M').advance_int, glyph(f, 'i').advance_int);
    for (const GlyphMetrics& g : f.glyphs)
        EXPECT_GT(g.advance, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Fonts, BakedFont, testing::ValuesIn(kFontCases),
                         [](const testing::TestParamInfo<FontCase>& info) { return info.param.name; });

// The fonts come in the order of the case table, so index 1 is the wider times20 bitmap, whose
// larger glyphs advance 'M' further than times14.
TEST(BakedFonts, ComeInTextureOrderAndGrowWithTheirSize)
{
    const auto fonts = build_bitmap_fonts();
    EXPECT_EQ(fonts[0].width, 128);
    EXPECT_EQ(fonts[1].width, 256);
    EXPECT_EQ(fonts[2].height, 70);
    EXPECT_GT(fonts[1].glyphs['M' - kFirstGlyphCode].advance, fonts[0].glyphs['M' - kFirstGlyphCode].advance);
}

// Metrics and bitmap are filled through separate pointers; a null for one leaves only the other
// filled, and each half must equal the matching part of build_bitmap_font, the arial15 buffer
// being sized 128 × 70 to match.
TEST(BakedFonts, EitherHalfOfABuildMayBeSkipped)
{
    std::vector<uint8_t> bitmap(128 * 70, 0);
    build_font_arial15(nullptr, bitmap.data());
    EXPECT_EQ(bitmap, build_bitmap_font(font_index_arial15).bitmap);

    GlyphMetrics glyphs[kGlyphCount]{};
    build_font_times14(glyphs, nullptr);
    EXPECT_EQ(glyphs['A' - kFirstGlyphCode].advance_int, build_bitmap_font(font_index_times14).glyphs['A' - kFirstGlyphCode].advance_int);
}

} // namespace
