// The three picking passes on lavapipe with the validation layer, read back through the view's own
// pixel reads: what each pass leaves under chosen model points. An empty scene is white in every
// pass; facets carry their model in the file pass and their index split over passes A and B; a
// back face is marked in pass B while back faces are shown and is not drawn while they are hidden;
// a box edge carries its box's model and its edge id; section segments and reference lines carry
// their kinds in the file pass, and the reference lines are absent from the facet passes.
#include "overlays/window_projection.h"
#include "render/pick_pass_groups.h"
#include "tests/model/stl_fixtures.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/pick_window_search.h"
#include "view/pick_ids.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using stl_fixtures::add_facet;

std::vector<float> translated(std::vector<float> facets, glm::vec3 by)
{
    for (size_t f = 0; f < facets.size(); f += 6)
        for (size_t c = 0; c < 3; ++c)
            facets[f + c] += by[static_cast<glm::length_t>(c)];
    return facets;
}

// A cube of side 10 centred on the origin.
std::vector<float> centred_cube()
{
    return translated(stl_fixtures::box_facets(glm::vec3(10.0f)), glm::vec3(-5.0f));
}

// A flat grid of 20 x 15 squares of side 1 in z = 0, facing +Z, two facets per square: 600 facets,
// facet 2 (15 i + j) + t in square (i, j), row after row.
std::vector<float> grid_facets()
{
    std::vector<float> facets;
    const glm::vec3 n(0, 0, 1);
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 15; ++j) {
            const glm::vec3 a(float(i), float(j), 0), b(float(i + 1), float(j), 0), c(float(i + 1), float(j + 1), 0),
                d(float(i), float(j + 1), 0);
            add_facet(facets, n, a, b, c);
            add_facet(facets, n, a, c, d);
        }
    }
    return facets;
}

glm::vec3 centroid(const std::vector<float>& facets, size_t f)
{
    glm::vec3 sum(0.0f);
    for (size_t v = 0; v < 3; ++v)
        sum += glm::vec3(facets[f * 18 + v * 6], facets[f * 18 + v * 6 + 1], facets[f * 18 + v * 6 + 2]);
    return sum / 3.0f;
}

// Two small triangles at opposite corners of the box from the origin to (10, 10, 10): the box's
// edges lie far from the facets.
std::vector<float> corner_triangles()
{
    std::vector<float> facets;
    add_facet(facets, glm::vec3(0, 0, 1), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    add_facet(facets, glm::vec3(0, 0, 1), {10, 10, 10}, {9, 10, 10}, {10, 9, 10});
    return facets;
}

bool white(const PickPixel& p)
{
    return p.red == 255 && p.green == 255 && p.blue == 255;
}

std::string text(const PickPixel& p)
{
    return "(" + std::to_string(p.red) + ", " + std::to_string(p.green) + ", " + std::to_string(p.blue) + ")";
}

class PickPassesOnWindow : public RendererRunningOnWindow {
protected:
    void load(const char* name, const std::vector<float>& facets)
    {
        ASSERT_TRUE(view.model_set.add_file(dir.write(name, stl_fixtures::binary_stl_bytes(facets))));
    }

    // Turns the view to these angles about X, Y and Z, as the end of a drag onto them does.
    void orient(double ax, double ay, double az)
    {
        view.set_view_orientation(ax, ay, az);
        view.refresh_after_view_change(true);
    }

    glm::ivec2 pixel_of(const glm::vec3& p)
    {
        const WindowPoint w = project_to_window(view.nav.camera, p, float(kWidth), float(kHeight));
        return glm::ivec2(int(w.x), int(w.y));
    }

    // Runs the pass for the pixel at p and reads it.
    PickPixel read(PickPass pass, glm::ivec2 p)
    {
        EXPECT_TRUE(view.run_pick_pass(pass, clipped_window(p.x, p.y, 0, kWidth, kHeight)));
        return view.read_pick_pixel(p.x, p.y);
    }

    // The three passes' pixels at p.
    std::array<PickPixel, 3> read_all(glm::ivec2 p)
    {
        return {read(PickPass::file, p), read(PickPass::facet_A, p), read(PickPass::facet_B, p)};
    }

    // The window of 11 x 11 ids around p from one pass drawn for `drawn_half` pixels around p.
    PickWindow window_of(PickPass pass, glm::ivec2 p, int32_t drawn_half = kPickWindowHalf)
    {
        EXPECT_TRUE(view.run_pick_pass(pass, clipped_window(p.x, p.y, drawn_half, kWidth, kHeight)));
        PickWindow window{};
        view.glReadPixels_color_B(p.x, p.y, kWidth, kHeight, &window);
        return window;
    }

    // The pixel nearest p (within 5) whose file-pass kind is `kind`, or none.
    std::optional<glm::ivec2> nearest_of_kind(glm::ivec2 p, int32_t kind)
    {
        return ::nearest_of_kind(window_of(PickPass::file, p), p, kind);
    }

    stl_fixtures::TempDir dir;
};

TEST_F(PickPassesOnWindow, WithoutModelsEveryPassLeavesTheImageWhite)
{
    fit_and_draw();
    for (const PickPass pass : {PickPass::file, PickPass::facet_A, PickPass::facet_B}) {
        const PickWindow window = window_of(pass, {kWidth / 2, kHeight / 2});
        for (const auto& pixel : window)
            ASSERT_EQ(pixel, (PickPixel{255, 255, 255})) << "pass " << int(pass);
    }
}

TEST_F(PickPassesOnWindow, AFacetCarriesItsModelInTheFilePassAndItsIndexInTheFacetPasses)
{
    // The grid and, beside it, a cube: models 0 and 1.
    const std::vector<float> grid = grid_facets();
    load("grid.stl", grid);
    load("cube.stl", translated(stl_fixtures::box_facets(glm::vec3(4.0f)), glm::vec3(24, 5, -4)));
    view.display.bounding_mode = 0;
    fit_and_draw();

    struct Case {
        size_t facet;
        PickPixel a;
        int32_t b_red;
    } const cases[] = {{0, {0, 0, 0}, 0}, {300, {0, 0, 1}, 44}, {599, {0, 0, 2}, 87}, {255, {0, 0, 0}, 255}};
    for (const Case& c : cases) {
        const auto [file, a, b] = read_all(pixel_of(centroid(grid, c.facet)));
        EXPECT_EQ(text(file), text({11, 0, 0})) << "facet " << c.facet;
        EXPECT_EQ(text(a), text(c.a)) << "facet " << c.facet;
        EXPECT_EQ(text(b), text({c.b_red, 0, 0})) << "facet " << c.facet;
        EXPECT_EQ(pick_facet_index(a, b), int32_t(c.facet));
    }
    // The cube's top, seen from +Z: model 1.
    const PickPixel cube = read(PickPass::file, pixel_of({26, 7, 0}));
    EXPECT_EQ(text(cube), text({11, 0, 1}));
    EXPECT_TRUE(white(read(PickPass::file, pixel_of({22, 7, 0})))) << "between the two models";
}

TEST_F(PickPassesOnWindow, APassDrawsOnlyThePixelsItsCallerReads)
{
    load("cube.stl", centred_cube());
    fit_and_draw();
    // The middle of the cube, drawn for itself alone and for the square of 3 around it.
    const glm::ivec2 middle = pixel_of({0, 0, 5});
    for (const int32_t drawn_half : {0, 1}) {
        const PickWindow window = window_of(PickPass::file, middle, drawn_half);
        for (int32_t j = -kPickWindowHalf; j <= kPickWindowHalf; ++j) {
            for (int32_t i = -kPickWindowHalf; i <= kPickWindowHalf; ++i) {
                const bool drawn = std::abs(i) <= drawn_half && std::abs(j) <= drawn_half;
                const auto& pixel = window[size_t(kPickWindowSide * (j + kPickWindowHalf) + i + kPickWindowHalf)];
                EXPECT_EQ(pixel, (drawn ? PickPixel{11, 0, 0} : PickPixel{255, 255, 255}))
                    << "offset (" << i << ", " << j << ") drawn around " << drawn_half;
            }
        }
    }
}

TEST_F(PickPassesOnWindow, ABackFaceIsMarkedInPassBWhileBackFacesAreShown)
{
    // One triangle facing away from the viewer (who looks along -Z).
    std::vector<float> facets;
    add_facet(facets, glm::vec3(0, 0, -1), {-5, -5, 0}, {5, 5, 0}, {5, -5, 0});
    load("away.stl", facets);
    view.display.bounding_mode = 0;
    const glm::vec3 inside(2, -2, 0);

    view.display.backface_mode = 1;
    fit_and_draw();
    auto [file, a, b] = read_all(pixel_of(inside));
    EXPECT_EQ(text(file), text({11, 0, 0}));
    EXPECT_EQ(text(a), text({0, 0, 0}));
    EXPECT_EQ(text(b), text({0, 255, 0})) << "facet 0 from behind";
    EXPECT_TRUE(pick_seen_from_behind(b));

    view.display.backface_mode = 0;
    fit_and_draw();
    for (const PickPixel& p : read_all(pixel_of(inside)))
        EXPECT_TRUE(white(p)) << "a hidden back face cannot be picked: " << text(p);
}

TEST_F(PickPassesOnWindow, ABoxEdgeCarriesItsModelAndItsEdgeId)
{
    load("a.stl", translated(corner_triangles(), glm::vec3(-40, 0, 0)));
    load("b.stl", corner_triangles());
    // The box of every model; turned, so that no two edges of a box meet on the screen but at corners.
    view.display.bounding_mode = 3;
    fit_and_draw();
    orient(25, -35, 10);
    // Each edge's middle, in the order of the edge ids: X edges (y, z at min or max), then Y (x, z),
    // then Z (x, y).
    std::vector<glm::vec3> middles;
    for (int axis = 0; axis < 3; ++axis) {
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) {
                glm::vec3 p(5.0f);
                const int first = axis == 0 ? 1 : 0;
                const int second = axis == 2 ? 1 : 2;
                p[first] = 10.0f * float(a);
                p[second] = 10.0f * float(b);
                middles.push_back(p);
            }
        }
    }
    for (int32_t edge = 0; edge < kBoxEdgeCount; ++edge) {
        const std::optional<glm::ivec2> at = nearest_of_kind(pixel_of(middles[size_t(edge)]), pick_box_edge);
        ASSERT_TRUE(at.has_value()) << "edge " << edge;
        const auto [file, a, b] = read_all(*at);
        EXPECT_EQ(text(file), text({13, 0, 1})) << "edge " << edge << " of model 1";
        EXPECT_EQ(text(a), text({0, 0, 0})) << "edge " << edge;
        EXPECT_EQ(text(b), text({edge, 0, 0})) << "edge " << edge;
    }
}

TEST_F(PickPassesOnWindow, SectionSegmentsAndReferenceLinesCarryTheirKinds)
{
    // A cube around the origin cut by the ZX plane at y = 0 and seen from -Y: the front half is cut
    // away, the reference lines lie in the plane across the box, and the segments outline the cut
    // (drawn over everything, the cut face looking toward the viewer).
    const std::vector<float> cube = centred_cube();
    load("cube.stl", cube);
    view.display.bounding_mode = 0;
    view.section.section_plane = 3;
    view.section.section_position = 0.0f;
    fit_and_draw();
    orient(-90, 0, 0);

    struct Case {
        const char* what;
        glm::vec3 at;
        PickPixel file;
    } const lines[] = {
        {"reference line along Z", {0, 0, 3}, {18, 0, 2}},
        {"reference line along X", {-3, 0, 0}, {18, 0, 0}},
    };
    for (const Case& c : lines) {
        const std::optional<glm::ivec2> at = nearest_of_kind(pixel_of(c.at), pick_reference_line);
        ASSERT_TRUE(at.has_value()) << c.what;
        const auto [file, a, b] = read_all(*at);
        EXPECT_EQ(text(file), text(c.file)) << c.what;
        // Not drawn in the facet passes; behind the line lies only the inside of the back wall, a
        // back face, which is not drawn while back faces are hidden.
        EXPECT_TRUE(white(a)) << c.what << ": " << text(a);
        EXPECT_TRUE(white(b)) << c.what << ": " << text(b);
    }

    // The cut of the cube's top at z = 5 (its facets run along X there).
    const std::optional<glm::ivec2> segment = nearest_of_kind(pixel_of({2, 0, 5}), pick_section_segment);
    ASSERT_TRUE(segment.has_value());
    const auto [file, a, b] = read_all(*segment);
    EXPECT_EQ(text(file), text({14, 0, 0}));
    const int32_t facet = pick_facet_index(a, b);
    ASSERT_GE(facet, 0);
    ASSERT_LT(facet, 12);
    // A facet the plane y = 0 cuts.
    float low = 1e9f, high = -1e9f;
    for (size_t v = 0; v < 3; ++v) {
        low = std::min(low, cube[size_t(facet) * 18 + v * 6 + 1]);
        high = std::max(high, cube[size_t(facet) * 18 + v * 6 + 1]);
    }
    EXPECT_LT(low, 0.0f);
    EXPECT_GT(high, 0.0f);
}

} // namespace
