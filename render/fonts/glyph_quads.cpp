// Glyph quads of texts.
#include "render/fonts/glyph_quads.h"

#include <cstddef>

namespace {

// Maps 0 to -1 and size to +1; for example, pixel 400 in an 800-pixel viewport gives 2 × 400 / 800
// - 1 = 0.
float to_device(double pixel, double size) { return static_cast<float>(2.0 * pixel / size - 1.0); }

void put_vertex(float* v, float x, float y, float u, float t, TextColour colour)
{
    v[0] = x;
    v[1] = y;
    v[2] = u;
    v[3] = t;
    v[4] = colour.r;
    v[5] = colour.g;
    v[6] = colour.b;
}

} // namespace

const GlyphMetrics& glyph_of(std::span<const GlyphMetrics, kGlyphCount> glyphs, char code)
{
    // Casting through unsigned char keeps bytes of 128 and above positive, so they fail the range
    // test and take glyphs[0] instead of producing a negative index.
    const int32_t c = static_cast<unsigned char>(code);
    if (c < kFirstGlyphCode || c > kLastGlyphCode)
        return glyphs[0];
    return glyphs[static_cast<size_t>(c - kFirstGlyphCode)];
}

void emit_glyph_quad(const GlyphMetrics& glyph, double pen_x, double pen_y, TextTarget target, TextColour colour,
                     std::span<float, kGlyphQuadFloats> out)
{
    const float left = to_device(pen_x + glyph.x0, target.viewport_width);
    const float right = to_device(pen_x + glyph.x1, target.viewport_width);
    const float top = to_device(pen_y + glyph.y0, target.viewport_height);
    const float bottom = to_device(pen_y + glyph.y1, target.viewport_height);
    float* v = out.data();
    put_vertex(v + 0 * kGlyphVertexFloats, left, top, glyph.s0, glyph.t0, colour);
    put_vertex(v + 1 * kGlyphVertexFloats, right, top, glyph.s1, glyph.t0, colour);
    put_vertex(v + 2 * kGlyphVertexFloats, left, bottom, glyph.s0, glyph.t1, colour);
    put_vertex(v + 3 * kGlyphVertexFloats, left, bottom, glyph.s0, glyph.t1, colour);
    put_vertex(v + 4 * kGlyphVertexFloats, right, top, glyph.s1, glyph.t0, colour);
    put_vertex(v + 5 * kGlyphVertexFloats, right, bottom, glyph.s1, glyph.t1, colour);
}

// The room check is made before each glyph; for example, an out of 100 floats fits two 42-float
// quads (84), the third would need 126, so the function returns 2.
int32_t emit_text(std::span<const GlyphMetrics, kGlyphCount> glyphs, std::string_view text, double pen_x, double pen_y,
                  TextTarget target, TextColour colour, std::span<float> out)
{
    int32_t written = 0;
    for (char code : text) {
        const size_t offset = static_cast<size_t>(written) * kGlyphQuadFloats;
        if (out.size() < offset + kGlyphQuadFloats)
            break;
        const GlyphMetrics& glyph = glyph_of(glyphs, code);
        emit_glyph_quad(glyph, pen_x, pen_y, target, colour, out.subspan(offset).first<kGlyphQuadFloats>());
        // Only pen_x advances, so a newline has no line-breaking effect: being below 32, it draws
        // the space's record and moves the pen by its advance.
        pen_x += glyph.advance_int;
        ++written;
    }
    return written;
}
