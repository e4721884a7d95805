/*
 * Checks project_to_window against an orthographic camera whose numbers can be traced by hand:
 * each model unit covers 2 pixels of a 400 x 200 target centred on pixel (200, 100), y grows
 * downwards, depth grows with distance from the eye, and the matrices act second model first, then
 * model, then view.
 */
#include "overlays/window_projection.h"
#include "render/projection.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

// An orthographic camera 200 x 100 model units wide over a 400 x 200 window: 2 pixels per unit.
CameraMatrices ortho_camera()
{
    CameraMatrices c;
    c.projection = ortho_y_flipped(-100.0f, 100.0f, -50.0f, 50.0f, 1000.0f);
    // Puts the model 300 units from the eye, so test points with z between -100 and 100 end up 200
    // to 400 units away.
    c.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -300.0f));
    return c;
}

struct ProjectionCase {
    const char* name;
    glm::vec3 point;
    float x;
    float y;
};

TEST(ProjectToWindow, PlacesPointsInPixelsWithYDown)
{
    const ProjectionCase cases[] = {
        {"origin at the centre", {0, 0, 0}, 200, 100},
        {"right edge", {100, 0, 0}, 400, 100},
        {"up is towards the top", {0, 50, 0}, 200, 0},
        {"down is towards the bottom", {0, -25, 0}, 200, 150},
        {"depth does not move the pixel", {10, 10, 40}, 220, 80},
    };
    const CameraMatrices camera = ortho_camera();
    for (const ProjectionCase& c : cases) {
        const WindowPoint w = project_to_window(camera, c.point, 400.0f, 200.0f);
        EXPECT_FLOAT_EQ(w.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(w.y, c.y) << c.name;
    }
}

TEST(ProjectToWindow, DepthGrowsAwayFromTheEye)
{
    const CameraMatrices camera = ortho_camera();
    const WindowPoint near_point = project_to_window(camera, {0, 0, 100}, 400.0f, 200.0f);
    const WindowPoint far_point = project_to_window(camera, {0, 0, -100}, 400.0f, 200.0f);
    // The point at z = 100 ends up 200 units away after the -300 placement and is expected as 0.2;
    // the one at z = -100, 400 units away, as 0.4.
    EXPECT_FLOAT_EQ(near_point.depth, 0.2f);
    EXPECT_FLOAT_EQ(far_point.depth, 0.4f);
}

TEST(ProjectToWindow, AppliesViewThenModelThenSecondModel)
{
    CameraMatrices camera = ortho_camera();
    // The second model matrix moves the point first, then the placement, then the view.
    camera.model2 = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    camera.view = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f));
    const WindowPoint w = project_to_window(camera, {5, 0, 0}, 400.0f, 200.0f);
    EXPECT_FLOAT_EQ(w.x, 200.0f + (5.0f * 2.0f + 10.0f) * 2.0f);
}

} // namespace
