// Shelf packing of glyphs into a font bitmap.
#include "tools/font_baker/glyph_atlas.h"

#include "render/fonts/packed_font.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int32_t kBorder = 1; // blank outermost rows and columns
constexpr int32_t kGutter = 1; // blank texels between two glyphs

// A glyph with no coverage box takes no room in the bitmap and is drawn nowhere.
bool is_blank(const BakedGlyph& g) { return g.width == 0 || g.height == 0; }

} // namespace

bool place_glyphs(std::span<BakedGlyph> glyphs, int32_t width, int32_t height, int32_t& rows_used)
{
    std::vector<size_t> order(glyphs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Glyphs are visited tallest first, then widest, through an index list, so the span keeps its
    // code order. stable_sort keeps code order among equal sizes, so the layout is the same on
    // every run.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (glyphs[a].height != glyphs[b].height)
            return glyphs[a].height > glyphs[b].height;
        return glyphs[a].width > glyphs[b].width;
    });

    const int32_t right_limit = width - kBorder;   // first column a box may not reach
    const int32_t bottom_limit = height - kBorder; // first row a box may not reach
    int32_t shelf_top = kBorder;
    int32_t shelf_height = 0;
    int32_t pen = kBorder;
    rows_used = kBorder;
    bool fits = true;
    for (size_t index : order) {
        BakedGlyph& g = glyphs[index];
        if (is_blank(g)) {
            g.s = g.t = 0;
            continue;
        }
        // Opens a new shelf below the tallest box of the current one when this box would cross the
        // right border, unless the shelf is still empty. A box too wide for the bitmap then sits
        // alone on its shelf and fails the check below.
        if (pen + g.width > right_limit && pen > kBorder) {
            shelf_top += shelf_height + kGutter;
            shelf_height = 0;
            pen = kBorder;
        }
        g.s = pen;
        g.t = shelf_top;
        pen += g.width + kGutter;
        shelf_height = std::max(shelf_height, g.height);
        // rows_used is one past the lowest row any box reaches, and it is reported even when
        // placement fails.
        rows_used = std::max(rows_used, shelf_top + g.height);
        // Placement carries on after a failure, so every glyph still gets s and t and rows_used
        // covers them all.
        if (g.s + g.width > right_limit || g.t + g.height > bottom_limit)
            fits = false;
    }
    return fits;
}

std::vector<uint8_t> draw_glyph_bitmap(std::span<const BakedGlyph> glyphs, int32_t width, int32_t height)
{
    // Zero wherever no box is drawn, which includes the border and the gutters.
    std::vector<uint8_t> bitmap(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (const BakedGlyph& g : glyphs) {
        if (is_blank(g))
            continue;
        for (int32_t row = 0; row < g.height; ++row) {
            for (int32_t col = 0; col < g.width; ++col) {
                const int32_t x = g.s + col, y = g.t + row;
                if (x < 0 || x >= width || y < 0 || y >= height)
                    continue;
                // Coverage is row-major with the glyph's width as row length; each value passes
                // through quantise_coverage before it is stored.
                const uint8_t value = g.coverage[static_cast<size_t>(row) * static_cast<size_t>(g.width) + static_cast<size_t>(col)];
                bitmap[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = quantise_coverage(value);
            }
        }
    }
    return bitmap;
}
