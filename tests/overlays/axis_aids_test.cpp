// The gizmo, the origin axes, their letters and the caption as arrays.
#include "overlays/axis_aids.h"
#include "render/projection.h"
#include "tests/overlays/fitted_camera.h"
#include "tests/overlays/synthetic_glyphs.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Every component differs, so a swapped axis or a swapped colour channel changes at least one
// compared float.
const glm::vec3 kColours[3] = {glm::vec3(0.1f, 0.2f, 0.3f), glm::vec3(0.4f, 0.5f, 0.6f), glm::vec3(0.7f, 0.8f, 0.9f)};

// The gizmo's camera as a resize makes it (an orthographic square of L + 30 units each way, the eye
// 6L in front), turned by the view's rotation.
CameraMatrices gizmo_camera(int32_t length, const glm::mat4& rotation)
{
    // For L = 30 the square runs from -60 to 60, which is 120 units across, the same 120 that
    // gizmo_viewport_size(30) returns and that the tips are projected into below.
    const float half = static_cast<float>(length + 30);
    CameraMatrices c;
    c.projection = ortho_y_flipped(-half, half, -half, half, static_cast<float>(10 * length));
    // The eye sits on +Z looking at the origin with +Y up, so under the identity rotation X runs
    // right, Y up and Z towards the viewer, the "front" layout the offset cases start from.
    c.model = glm::lookAt(glm::vec3(0.0f, 0.0f, 6.0f * static_cast<float>(length)), glm::vec3(0.0f),
                          glm::vec3(0.0f, 1.0f, 0.0f));
    c.view = rotation;
    return c;
}

// The main camera of a resize without models in a width x height window, turned and moved by view.
CameraMatrices main_camera(int32_t width, int32_t height, const glm::mat4& view)
{
    // A size of 0 gives the camera a resize fits when no models are loaded.
    return fitted_camera(width, height, 0.0f, view);
}

const glm::mat4 kFront(1.0f);
// Turned a quarter about Y: +X points at the viewer, +Z to the left.
const glm::mat4 kXTowardsViewer = glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(0, 1, 0));
// Turned a quarter about X: +Y points at the viewer, +Z down the screen.
const glm::mat4 kYTowardsViewer = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));

// Each axis takes 12 floats, two vertices of position then colour. The gizmo axis starts at the
// origin and ends at +30, the origin axis runs from -20 to +20, and both ends carry the axis
// colour.
TEST(AxisLines, GizmoAndOriginAxesRunFromTheirStartToTheirTipsInTheAxisColours)
{
    const auto gizmo = gizmo_lines(30, kColours);
    const auto origin = origin_lines(20, kColours);
    for (int k = 0; k < 3; ++k) {
        for (int end = 0; end < 2; ++end) {
            const float* g = &gizmo[static_cast<size_t>(12 * k + 6 * end)];
            const float* o = &origin[static_cast<size_t>(12 * k + 6 * end)];
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(g[c], c == k && end == 1 ? 30.0f : 0.0f) << "gizmo axis " << k << " end " << end;
                EXPECT_EQ(o[c], c == k ? (end == 0 ? -20.0f : 20.0f) : 0.0f) << "origin axis " << k << " end " << end;
                EXPECT_EQ(g[3 + c], kColours[k][c]);
                EXPECT_EQ(o[3 + c], kColours[k][c]);
            }
        }
    }
}

// The side is 2L + 60, so 2 x 30 + 60 = 120 and 2 x 45 + 60 = 150.
TEST(AxisLetters, TheGizmoSquareIsTwiceTheAxisLengthAndSixty)
{
    EXPECT_EQ(gizmo_viewport_size(30), 120);
    EXPECT_EQ(gizmo_viewport_size(45), 150);
}

struct OffsetCase {
    const char* name;
    glm::mat4 rotation;
    glm::dvec2 gizmo[3];  // the letters' offsets from their tips, X, Y, Z
    glm::dvec2 origin[3];
};

TEST(AxisLetters, LettersStandOffTheirTipsByTheAxisOnTheScreen)
{
    const double third = 10.0 / 3.0;
    const double g_down = -17.0 / 3.0;
    // Each offset is the pen minus the projected tip in window pixels, with y growing downwards.
    // An axis pointing at the viewer has no length on the screen, so its origin letter gets offset
    // (0, 0), as Z does in the front case.
    const OffsetCase cases[] = {
        // X right, Y up, Z at the viewer: a gizmo tip 30 pixels from the start, an origin tip R.
        {"front", kFront, {{20.0 / 3.0, g_down}, {-third, -47.0 / 3.0}, {-third, g_down}},
         {{7, 0}, {0, -12}, {0, 0}}},
        {"X towards the viewer", kXTowardsViewer, {{-third, g_down}, {-third, -47.0 / 3.0}, {-40.0 / 3.0, g_down}},
         {{0, 0}, {0, -12}, {-7, 0}}},
        {"Y towards the viewer", kYTowardsViewer, {{20.0 / 3.0, g_down}, {-third, g_down}, {-third, 13.0 / 3.0}},
         {{7, 0}, {0, 0}, {0, 12}}},
    };
    const auto glyphs = synthetic_glyphs();
    constexpr float kWidth = 640, kHeight = 480;
    for (const OffsetCase& c : cases) {
        const CameraMatrices gizmo = gizmo_camera(30, c.rotation);
        const CameraMatrices camera = main_camera(640, 480, c.rotation);
        // The gizmo pen is read back with the 640 x 480 window size, while its tip is projected
        // with the 120 x 120 gizmo square.
        const auto gizmo_text = gizmo_letters(gizmo, 30, glyphs, kWidth, kHeight);
        const auto origin_text = origin_letters(camera, 20, glyphs, kWidth, kHeight);
        for (int k = 0; k < 3; ++k) {
            glm::vec3 tip(0.0f);
            // "XYZ"[k] is the letter of axis k; its glyph metrics let pen_of_quad turn the quad
            // back into the pen.
            const GlyphMetrics& g = synthetic_glyph(glyphs, "XYZ"[k]);

            tip[k] = 30.0f;
            const WindowPoint gizmo_tip = project_to_window(gizmo, tip, 120.0f, 120.0f);
            const Pen gizmo_pen = pen_of_quad(&gizmo_text[static_cast<size_t>(k) * kGlyphQuadFloats], g, kWidth, kHeight);
            EXPECT_NEAR(gizmo_pen.x - gizmo_tip.x, c.gizmo[k].x, 1e-3) << c.name << " gizmo " << "XYZ"[k];
            EXPECT_NEAR(gizmo_pen.y - gizmo_tip.y, c.gizmo[k].y, 1e-3) << c.name << " gizmo " << "XYZ"[k];

            // Only component k was set, so overwriting it with 20 moves the same tip onto the end
            // of the origin axis.
            tip[k] = 20.0f;
            const WindowPoint origin_tip = project_to_window(camera, tip, kWidth, kHeight);
            const Pen origin_pen = pen_of_quad(&origin_text[static_cast<size_t>(k) * kGlyphQuadFloats], g, kWidth, kHeight);
            EXPECT_NEAR(origin_pen.x - origin_tip.x, c.origin[k].x, 1e-3) << c.name << " origin " << "XYZ"[k];
            EXPECT_NEAR(origin_pen.y - origin_tip.y, c.origin[k].y, 1e-3) << c.name << " origin " << "XYZ"[k];
        }
    }
}

// The letters' colours are fixed values checked directly; they are not the kColours given to the
// line builders, and gizmo_letters takes no colour argument.
TEST(AxisLetters, LettersKeepTheirOwnColoursAndTheTimes14Glyphs)
{
    const auto glyphs = synthetic_glyphs();
    const auto text = gizmo_letters(gizmo_camera(30, kFront), 30, glyphs, 300, 200);
    const float colours[3][3] = {{0.7f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.8f}};
    for (int k = 0; k < 3; ++k) {
        const float* quad = &text[static_cast<size_t>(k) * kGlyphQuadFloats];
        const GlyphMetrics& g = synthetic_glyph(glyphs, "XYZ"[k]);
        // Floats 2 and 3 of the first vertex hold the glyph's texture origin, and floats 4 to 6 of
        // every vertex hold its colour.
        EXPECT_EQ(quad[2], g.s0);
        EXPECT_EQ(quad[3], g.t0);
        for (int v = 0; v < kGlyphQuadVertices; ++v)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(quad[v * kGlyphVertexFloats + 4 + c], colours[k][c]) << "letter " << k << " vertex " << v;
    }
}

TEST(AxisLetters, TheOriginAxisLengthOnScreenIgnoresTheRotation)
{
    const glm::mat4 views[] = {
        kFront,
        glm::rotate(glm::mat4(1.0f), 0.7f, glm::normalize(glm::vec3(1, 2, 3))),
        glm::translate(glm::rotate(glm::mat4(1.0f), 2.1f, glm::normalize(glm::vec3(-3, 1, 0.5f))), glm::vec3(40, -7, 3)),
    };
    for (const glm::mat4& view : views) {
        const CameraMatrices camera = main_camera(800, 600, view);
        // Only projection[0][0] enters the formula: 25 units are scaled into clip space and then
        // by half the 800-pixel width. Turning or moving the view therefore leaves the pixel
        // length unchanged.
        const double expected = 25.0 * camera.projection[0][0] * 800.0 / 2.0;
        EXPECT_NEAR(origin_axis_pixel_length(camera, 25, 800.0f, 600.0f), expected, 1e-3);
    }
}

TEST(AxisLetters, AnOriginAxisWithoutLengthOnScreenGivesNoOffsetAndNoNaN)
{
    // A zero or NaN screen length yields a zero offset. A tip 5 pixels to the right of the start
    // yields a 7-pixel offset along +x.
    EXPECT_EQ(origin_letter_offset({10, 10, 0}, {10, 10, 0}, 0.0), glm::dvec2(0.0, 0.0));
    EXPECT_EQ(origin_letter_offset({10, 10, 0}, {15, 10, 0}, std::nan("")), glm::dvec2(0.0, 0.0));
    EXPECT_EQ(origin_letter_offset({10, 10, 0}, {15, 10, 0}, 5.0), glm::dvec2(7.0, 0.0));

    // Models smaller than 1/1.2 units get origin axes of length 0.
    const auto glyphs = synthetic_glyphs();
    const auto text = origin_letters(main_camera(640, 480, kFront), 0, glyphs, 640, 480);
    for (float f : text)
        ASSERT_TRUE(std::isfinite(f));
    const Pen pen = pen_of_quad(&text[0], synthetic_glyph(glyphs, 'X'), 640, 480);
    // Under the camera fitted for an empty scene, the origin projects to the window centre, at 640
    // / 2 and 480 / 2.
    EXPECT_NEAR(pen.x, 320.0, 1e-3) << "the letter stands on the origin itself";
    EXPECT_NEAR(pen.y, 240.0, 1e-3);
}

TEST(Caption, TwoTextsFromFixedPensOnALine25PixelsAboveTheBottom)
{
    const auto glyphs = synthetic_glyphs();
    const std::string text = std::string("Zemri V2") + "ver.2.00";
    for (const float height : {600.0f, 311.0f}) {
        constexpr float kWidth = 800.0f;
        const Caption c = caption(glyphs, kWidth, height);
        ASSERT_EQ(c.glyph_count, 16);
        // Pens start at x 15 and step by each glyph's integer advance.
        double pen = 15.0;
        for (size_t n = 0; n < text.size(); ++n) {
            if (n == 8)
                pen = 88.0; // whatever the first text's width
            const GlyphMetrics& g = synthetic_glyph(glyphs, text[n]);
            const float* quad = &c.floats[n * kGlyphQuadFloats];
            const Pen at = pen_of_quad(quad, g, kWidth, height);
            EXPECT_NEAR(at.x, pen, 1e-3) << "glyph " << n << " height " << height;
            // For both window heights the baseline sits 25 pixels above the bottom, so it follows
            // the height rather than staying at a fixed y.
            EXPECT_NEAR(at.y, height - 25.0, 1e-3) << "glyph " << n << " height " << height;
            // The space has its own quad, texture rectangle included.
            EXPECT_EQ(quad[2], g.s0) << "glyph " << n;
            // Float 3 of the sixth vertex holds t1, so the quad spans the glyph's whole texture
            // rectangle.
            EXPECT_EQ(quad[5 * kGlyphVertexFloats + 3], g.t1) << "glyph " << n;
            // Floats 4 and 6 of the first vertex are the red and the blue of the caption colour.
            EXPECT_FLOAT_EQ(quad[4], 0.2f);
            EXPECT_FLOAT_EQ(quad[6], 1.0f);
            pen += g.advance_int;
        }
    }
}

} // namespace
