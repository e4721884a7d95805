// Shading on the running program, read back from its X window: a model whose file gives every
// facet a zero normal is lit face by face like any other, not drawn as a flat silhouette in the
// ambient light. The validation layer is on; every test ends with no validation error.
#include "view_clicks.h"
#include "view_pixels.h"

#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Whether two colours differ clearly in some channel.
bool differ_clearly(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) > 20 || std::abs(a.g - b.g) > 20 || std::abs(a.b - b.b) > 20;
}

class ShadingOnScreen : public ClicksOnView {};

TEST_F(ShadingOnScreen, AModelReadWithZeroNormalsIsLitFaceByFace)
{
    const std::vector<float> box = stl_fixtures::box_facets(glm::vec3(10.0f));
    ASSERT_NO_FATAL_FAILURE(start_with({stl_fixtures::with_normal(box, glm::vec3(0.0f))}));
    ASSERT_EQ(view().display.display_mode, 2) << "shading";
    // From above, in front and to the side: the top and the front face face the lights at other
    // angles. Drawn in the ambient light alone, every face would show one colour.
    view().set_view_orientation(-45, 0, 45);
    view().refresh_after_view_change(true);
    const glm::ivec2 top = pixel_of({5, 5, 10});
    const glm::ivec2 front = pixel_of({5, 0, 5});

    Rgb top_colour, front_colour;
    EXPECT_TRUE(wait_until(
        [&] {
            top_colour = view_pixel(*app_, top.x, top.y);
            front_colour = view_pixel(*app_, front.x, front.y);
            return !is_background(top_colour) && !is_background(front_colour) &&
                   differ_clearly(top_colour, front_colour);
        },
        5000))
        << "top " << top_colour << ", front " << front_colour;
}

} // namespace
