#include "overlays/gradation_bar.h"

#include "render/fonts/glyph_quads.h"
#include "tests/shaders/draft_scale_nodes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int32_t kWidth = 90;
constexpr int32_t kHeight = 350;

struct BarVertex {
    double x, y; // panel pixels
    glm::vec3 colour;
};

BarVertex bar_vertex(const std::vector<float>& bar, int32_t index, int32_t width, int32_t height)
{
    const float* v = bar.data() + index * kGradationBarVertexFloats;
    return BarVertex{(v[0] + 1.0) * width / 2, (v[1] + 1.0) * height / 2, glm::vec3(v[2], v[3], v[4])};
}

TEST(GradationBar, BandEdgesRunFromFortyToThePanelsBottom)
{
    const double expected[17] = {40,     59.375, 78.75,   98.125, 117.5,   136.875, 156.25, 175.625, 195,
                                 214.375, 233.75, 253.125, 272.5, 291.875, 311.25,  330.625, 350};
    for (int32_t k = 0; k <= 16; ++k)
        EXPECT_EQ(gradation_band_edge(kHeight, k), expected[k]) << k;
}

TEST(GradationBar, EachBandIsTwoTrianglesFromItsTopColourToItsBottomColour)
{
    const std::vector<float> bar = gradation_bar_vertices(kWidth, kHeight);
    ASSERT_EQ(bar.size() * sizeof(float), 1920u);
    for (int32_t k = 0; k < kGradationBandCount; ++k) {
        const double top = gradation_band_edge(kHeight, k);
        const double bottom = gradation_band_edge(kHeight, k + 1);
        // (0, bottom), (8, bottom), (8, top), (0, bottom), (8, top), (0, top)
        const std::array<std::pair<double, double>, 6> corners = {
            {{0, bottom}, {8, bottom}, {8, top}, {0, bottom}, {8, top}, {0, top}}};
        for (int32_t v = 0; v < 6; ++v) {
            const BarVertex vertex = bar_vertex(bar, 6 * k + v, kWidth, kHeight);
            EXPECT_NEAR(vertex.x, corners[v].first, 1e-4) << "band " << k << " vertex " << v;
            EXPECT_NEAR(vertex.y, corners[v].second, 1e-4) << "band " << k << " vertex " << v;
        }
        // The top and the bottom colour of the band, each shared by its vertices at that edge.
        const glm::vec3 top_colour = bar_vertex(bar, 6 * k + 5, kWidth, kHeight).colour;
        const glm::vec3 bottom_colour = bar_vertex(bar, 6 * k, kWidth, kHeight).colour;
        EXPECT_EQ(bar_vertex(bar, 6 * k + 2, kWidth, kHeight).colour, top_colour) << k;
        EXPECT_EQ(bar_vertex(bar, 6 * k + 4, kWidth, kHeight).colour, top_colour) << k;
        EXPECT_EQ(bar_vertex(bar, 6 * k + 1, kWidth, kHeight).colour, bottom_colour) << k;
        EXPECT_EQ(bar_vertex(bar, 6 * k + 3, kWidth, kHeight).colour, bottom_colour) << k;

        // The bar explains the draft scale: band k runs from 4 - k/2 degrees down to 3.5 - k/2,
        // in the scale's colours there. Just below 0 the scale starts from its muted red, and the
        // band from -2.5 to -3 degrees has its reds the other way round (0.3 above, 0.35 below).
        glm::vec3 expected_top = node_colour(4.0 - 0.5 * k);
        glm::vec3 expected_bottom = node_colour(3.5 - 0.5 * k);
        if (k == 8)
            expected_top = kJustBelowZero;
        if (k == 13) {
            expected_top.r = 0.3f;
            expected_bottom.r = 0.35f;
        }
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(top_colour[c], expected_top[c], 1e-6f) << "band " << k << " top, component " << c;
            EXPECT_NEAR(bottom_colour[c], expected_bottom[c], 1e-6f) << "band " << k << " bottom, component " << c;
        }
    }
    // The jump at 0 degrees: red at the bottom of band 7, muted red at the top of band 8.
    EXPECT_EQ(bar_vertex(bar, 6 * 7, kWidth, kHeight).colour, glm::vec3(1, 0, 0));
    EXPECT_EQ(bar_vertex(bar, 6 * 8 + 5, kWidth, kHeight).colour, glm::vec3(0.7f, 0.3f, 0.3f));
}

TEST(GradationBar, LabelBaselinesAreTruncatedFromThePanelHeight)
{
    struct Case {
        double f;
        double c;
        int32_t at_350;
        int32_t at_301;
    } const cases[] = {
        {1, 24, 339, 290},      {0.875, 30, 305, 262}, {0.75, 33, 269, 232}, {0.625, 33, 229, 199}, {0.5, 33, 190, 166},
        {0.375, 33, 151, 132}, {0.25, 33, 111, 99},   {0.125, 33, 72, 66},   {0, 35, 35, 35},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gradation_label_baseline(350, c.f, c.c), c.at_350) << c.f;
        EXPECT_EQ(gradation_label_baseline(301, c.f, c.c), c.at_301) << c.f;
    }
}

TEST(GradationBar, NineLabelsOfFiveGlyphsFromTheBottomUp)
{
    std::array<GlyphMetrics, kGlyphCount> glyphs{};
    build_font_times14(glyphs.data(), nullptr);
    const GradationLabels labels = gradation_bar_labels(glyphs, kWidth, kHeight);
    EXPECT_EQ(labels.glyph_count, 45);
    ASSERT_EQ(labels.vertices.size() * sizeof(float), 7560u);

    // Each label written where the glyph-quad rule puts it: pen x 26 (28 for " 0.00"), pen y its baseline.
    struct Label {
        const char* text;
        double pen_x;
        int32_t baseline;
    } const expected[] = {{"-4.00", 26, 339}, {"-3.00", 26, 305}, {"-2.00", 26, 269}, {"-1.00", 26, 229},
                          {" 0.00", 28, 190}, {"+1.00", 26, 151}, {"+2.00", 26, 111}, {"+3.00", 26, 72},
                          {"+4.00", 26, 35}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        std::array<float, 5 * kGlyphQuadFloats> quads{};
        ASSERT_EQ(emit_text(glyphs, expected[i].text, expected[i].pen_x, expected[i].baseline,
                            TextTarget{kWidth, kHeight}, TextColour{0, 0, 0}, quads),
                  5);
        const float* written = labels.vertices.data() + i * 5 * kGlyphQuadFloats;
        for (size_t f = 0; f < quads.size(); ++f)
            ASSERT_EQ(written[f], quads[f]) << expected[i].text << " float " << f;
    }
}

} // namespace
