/*
 * Checks the projection maths. resize_projection takes the window size, the models' centre and
 * size, the earlier view and zoom, and a fit flag. It returns the zoom, projection, view and model
 * matrices, eye and centre, axis lengths, gizmo matrices and rebuild and lighting flags. With
 * models, the radius R is the models' size and the default without models is 200. A fit sets the
 * zoom so that the shorter window side spans 1.4 R, puts the eye 3R in front of the centre and the
 * far plane at 5R. Keeping the zoom holds the zoom, radius and matrices. ortho_y_flipped,
 * recentre_view and window_has_area are each checked on their own.
 */
#include "render/projection.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Where a model point lands on the screen in pixels, and its depth 0..1.
glm::vec3 to_window(const ResizeResult& r, const glm::vec3& p, int width, int height)
{
    // Divides by w to get coordinates from -1 to 1, then scales x and y to pixels. NDC x 0 lands
    // at width / 2, for example 320 in a 640-pixel window. Depth is z / w unchanged.
    const glm::vec4 clip = r.projection * r.view * r.model * glm::vec4(p, 1.0f);
    return glm::vec3((clip.x / clip.w * 0.5f + 0.5f) * width, (clip.y / clip.w * 0.5f + 0.5f) * height, clip.z / clip.w);
}

// An input with only the window size set; every other field keeps its default.
ResizeInput window(int width, int height)
{
    ResizeInput input;
    input.width = width;
    input.height = height;
    return input;
}

// Bounds 4 wide and 2 high give 2 / 4 = 0.5 and 2 / 2 = 1, and the second is negated to -1 because
// y points down. A far plane at 10 gives depth -1 / 10 = -0.1, so view depths 0 to -10 map to 0 to
// 1.
TEST(OrthoYFlipped, HasDepthZeroToOneAndYDown)
{
    const glm::mat4 p = ortho_y_flipped(-2.0f, 2.0f, -1.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(p[0][0], 0.5f);
    EXPECT_FLOAT_EQ(p[1][1], -1.0f);
    EXPECT_FLOAT_EQ(p[2][2], -0.1f);
    EXPECT_FLOAT_EQ(p[3][3], 1.0f);
    EXPECT_EQ(p[3][2], 0.0f);
    // EXPECT_EQ treats -0 and +0 as equal, so the sign of the zero is checked separately.
    EXPECT_TRUE(std::signbit(p[3][2])) << "the near plane 0 gives a negative zero";
    EXPECT_EQ(p[3][0], 0.0f);
    EXPECT_EQ(p[0][1], 0.0f);
}

// `expected_far` is checked through projection[2][2] = -1 / far, and `expected_eye_z` as eye.z -
// centre.z.
struct ProjectionCase {
    const char* name;
    int width;
    int height;
    bool has_models;
    float max_size;
    bool fit;
    float expected_zoom;
    float expected_far;
    int expected_origin_axis;
    float expected_eye_z; // eye's distance in front of the centre
    bool expected_full_rebuild;
};

class ResizeTable : public testing::TestWithParam<ProjectionCase> {};

// The earlier state is a zoom of 0.25, a radius of 40 and an axis length of 7. A fit replaces all
// three, and keeping the zoom holds them.
TEST_P(ResizeTable, SetsZoomDepthRangeAndOriginAxes)
{
    const ProjectionCase& c = GetParam();
    ResizeInput input = window(c.width, c.height);
    input.has_models = c.has_models;
    input.models_centre = glm::vec3(5.0f, -2.0f, 1.0f);
    input.models_max_size = c.max_size;
    input.fit = c.fit;
    input.zoom_scale = 0.25f;
    input.view_radius = 40.0f;
    input.origin_axis_length = 7;
    const ResizeResult r = resize_projection(input);

    EXPECT_FLOAT_EQ(r.zoom_scale, c.expected_zoom);
    EXPECT_FLOAT_EQ(r.projection[2][2], -1.0f / c.expected_far);
    // The zoom is model units per pixel, so the x scale is 2 / (width * zoom).
    EXPECT_FLOAT_EQ(r.projection[0][0], 2.0f / (c.width * c.expected_zoom));
    EXPECT_FLOAT_EQ(r.projection[1][1], -2.0f / (c.height * c.expected_zoom));
    EXPECT_EQ(r.origin_axis_length, c.expected_origin_axis);
    EXPECT_FLOAT_EQ(r.eye.z - r.centre.z, c.expected_eye_z);
    EXPECT_EQ(r.full_rebuild, c.expected_full_rebuild);
    // Lights are placed only when there are models.
    EXPECT_EQ(r.place_lights, c.has_models);
}

// With R = 10: zoom 10 * 1.4 / 500 = 0.028, far 5 * 10 = 50, eye 3 * 10 = 30. With no models, R =
// 200 gives 280 / 600, 1000 and 600. Keeping the zoom uses the kept radius 40, so the far plane is
// 200.
const ProjectionCase kResizeCases[] = {
    // no model: a sphere of the default radius 200; zoom 280 / min(W, H), far 1000, axes 20
    {"empty_fit", 800, 600, false, 0.0f, true, 280.0f / 600.0f, 1000.0f, 20, 600.0f, true},
    {"empty_keep", 600, 800, false, 0.0f, false, 280.0f / 600.0f, 1000.0f, 20, 600.0f, false},
    // a model 10 units in size: zoom 14 / min(W, H), far 50, axes 12, eye 30 in front
    {"model_fit", 1000, 500, true, 10.0f, true, 14.0f / 500.0f, 50.0f, 12, 30.0f, true},
    // keeping the zoom: the zoom, radius and axes stay; the far plane follows the radius kept
    {"model_keep", 1000, 500, true, 10.0f, false, 0.25f, 200.0f, 7, 30.0f, false},
    // an odd size and a square
    {"model_fit_square", 301, 301, true, 3.0f, true, static_cast<float>(3.0 * 1.4 / 301.0), 15.0f, 3, 9.0f, true},
};
// Names each case's test after its `name` field.
INSTANTIATE_TEST_SUITE_P(Cases, ResizeTable, testing::ValuesIn(kResizeCases),
                         [](const testing::TestParamInfo<ProjectionCase>& info) { return info.param.name; });

// After a fit, the models' centre must project to the window's middle, (320, 240), at depth 3R /
// 5R = 0.6. A point 0.7 * 40 = 28 above it is half of the 1.4 R span across the 480-pixel height,
// so it lands 240 pixels higher.
TEST(Resize, AFitShowsTheModelsCentredInTheWindow)
{
    ResizeInput input = window(640, 480);
    input.has_models = true;
    input.models_centre = glm::vec3(100.0f, 50.0f, -20.0f);
    input.models_max_size = 40.0f;
    input.fit = true;
    // a view turned and panned earlier keeps its turn; the turning point moves back to the centre
    input.view = glm::rotate(glm::mat4(1.0f), 0.3f, glm::vec3(0, 1, 0));
    const ResizeResult r = resize_projection(input);

    const glm::vec3 centre = to_window(r, input.models_centre, 640, 480);
    EXPECT_NEAR(centre.x, 320.0f, 1e-3);
    EXPECT_NEAR(centre.y, 240.0f, 1e-3);
    EXPECT_NEAR(centre.z, 0.6f, 1e-5) << "the centre lies 3R in front of the eye, the far plane at 5R";
    // the shorter side spans 1.4 R
    const glm::vec3 top = to_window(r, input.models_centre + glm::vec3(0, 0.7f * 40.0f, 0), 640, 480);
    EXPECT_NEAR(std::abs(top.y - centre.y), 240.0f, 1e-2);
    EXPECT_LT(top.y, centre.y) << "up in the model is up on the screen";
}

// Fits a 400 x 400 window, then doubles the width while keeping the zoom. The x scale halves, the
// y scale and the matrices stay, and so twice as much of the scene shows across.
TEST(Resize, KeepingTheZoomShowsMoreOfTheSceneInAWiderWindow)
{
    ResizeInput input = window(400, 400);
    input.has_models = true;
    input.models_max_size = 10.0f;
    input.fit = true;
    const ResizeResult fitted = resize_projection(input);

    ResizeInput wider = input;
    wider.width = 800;
    wider.fit = false;
    wider.view = fitted.view;
    wider.model = fitted.model;
    wider.zoom_scale = fitted.zoom_scale;
    wider.view_radius = fitted.view_radius;
    const ResizeResult kept = resize_projection(wider);
    EXPECT_EQ(kept.zoom_scale, fitted.zoom_scale);
    EXPECT_EQ(kept.view, fitted.view);
    EXPECT_EQ(kept.model, fitted.model);
    EXPECT_FLOAT_EQ(kept.projection[0][0], fitted.projection[0][0] / 2.0f);
    EXPECT_FLOAT_EQ(kept.projection[1][1], fitted.projection[1][1]);
}

// With an axis length of 30, the gizmo's square spans 4 * 30 = 120 units and its depth 10 * 30 =
// 300. The eye sits at z = 6 * 30 = 180, so the origin lies at depth 180 / 300 = 0.6.
TEST(Resize, TheGizmoSpansItsOwnSquareAndDepth)
{
    ResizeInput input = window(500, 500);
    input.gizmo_axis_length = 30;
    const ResizeResult r = resize_projection(input);
    EXPECT_FLOAT_EQ(r.gizmo_projection[0][0], 2.0f / 120.0f);
    EXPECT_FLOAT_EQ(r.gizmo_projection[1][1], -2.0f / 120.0f);
    EXPECT_FLOAT_EQ(r.gizmo_projection[2][2], -1.0f / 300.0f);
    EXPECT_EQ(r.gizmo_eye, glm::vec3(0, 0, 180));
    EXPECT_EQ(r.gizmo_centre, glm::vec3(0));
    // the gizmo's origin lands in the middle of its depth range
    const glm::vec4 origin = r.gizmo_projection * r.gizmo_view * r.gizmo_model * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(origin.z, 0.6f, 1e-6);
}

// After recentring an arbitrarily turned and panned view, the point (0, 0, -60) must map to (0, 0,
// -60), 60 units straight in front of the eye.
TEST(Resize, RecentringKeepsTheTurningPointInPlace)
{
    const glm::mat4 turned = glm::translate(glm::rotate(glm::mat4(1.0f), 1.0f, glm::vec3(1, 1, 0)), glm::vec3(3, 4, 5));
    const glm::mat4 v = recentre_view(turned, -60.0f);
    const glm::vec4 pivot = v * glm::vec4(0, 0, -60.0f, 1);
    EXPECT_NEAR(pivot.x, 0.0f, 1e-4);
    EXPECT_NEAR(pivot.y, 0.0f, 1e-4);
    EXPECT_NEAR(pivot.z, -60.0f, 1e-4);
}

// True only for a positive width and a positive height; a zero or negative value in either gives
// false.
TEST(Resize, OnlyAWindowWithAnAreaIsDrawn)
{
    EXPECT_TRUE(window_has_area(1, 1));
    EXPECT_FALSE(window_has_area(0, 300));
    EXPECT_FALSE(window_has_area(300, 0));
    EXPECT_FALSE(window_has_area(-5, 300));
}

} // namespace
