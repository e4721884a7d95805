// What the processor writes into the blocks, checked at the byte offsets the programs read.
#include "shaders/uniform_fill.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// memcpy reads the bytes at any offset without alignment or aliasing concerns, so the test sees
// the block exactly as laid out in memory.
glm::vec4 vec4_at(const void* block, size_t offset) {
    float v[4];
    std::memcpy(v, static_cast<const char*>(block) + offset, sizeof v);
    return glm::vec4(v[0], v[1], v[2], v[3]);
}

glm::ivec4 ivec4_at(const void* block, size_t offset) {
    int32_t v[4];
    std::memcpy(v, static_cast<const char*>(block) + offset, sizeof v);
    return glm::ivec4(v[0], v[1], v[2], v[3]);
}

// The greys have an alpha of 1, so only the three colour channels carry the level.
glm::vec4 grey(float level) {
    return glm::vec4(level, level, level, 1.0f);
}

} // namespace

TEST(UniformFill, TheInitialBlockHoldsIdentityMatricesAndTheConstantColours) {
    const buf ubo = make_initial_uniform_block();
    EXPECT_EQ(ubo.mvp, glm::mat4(1.0f));
    EXPECT_EQ(ubo.mv, glm::mat4(1.0f));
    // The checks from here on read raw byte offsets rather than members, so a layout change that
    // moves a field fails here even if the member still holds the right value.
    EXPECT_EQ(vec4_at(&ubo, 128), glm::vec4(0.0f));
    EXPECT_EQ(ivec4_at(&ubo, 144), glm::ivec4(-4, 0, 4, 0));
    EXPECT_EQ(vec4_at(&ubo, 160), glm::vec4(88.0f / 255.0f, 144.0f / 255.0f, 216.0f / 255.0f, 1.0f));
    // The colour at 176 must equal the one at 160, which is (88, 144, 216) / 255 with an alpha of
    // 1.
    EXPECT_EQ(vec4_at(&ubo, 176), vec4_at(&ubo, 160));
    EXPECT_EQ(vec4_at(&ubo, 192), grey(0.8f));
    EXPECT_EQ(vec4_at(&ubo, 208), grey(0.1f));
    // Light 0: 0.45 x (0.25, 0.8, 0.6) in single precision.
    EXPECT_EQ(vec4_at(&ubo, 224), grey(0.45f * 0.25f));
    EXPECT_EQ(vec4_at(&ubo, 240), grey(0.45f * 0.8f));
    EXPECT_EQ(vec4_at(&ubo, 256), grey(0.45f * 0.6f));
    // The near checks pin the products to the expected decimals: 0.45 × 0.25 = 0.1125, 0.45 × 0.8
    // = 0.36 and 0.45 × 0.6 = 0.27.
    EXPECT_NEAR(ubo.light0_ambient.x, 0.1125f, 1e-7f);
    EXPECT_NEAR(ubo.light0_diffuse.x, 0.36f, 1e-7f);
    EXPECT_NEAR(ubo.light0_specular.x, 0.27f, 1e-7f);
    // Lights 1 to 3: (1/6) x (0.25, 0.8, 0.6).
    for (size_t light_offset : {288u, 352u, 416u}) {
        EXPECT_EQ(vec4_at(&ubo, light_offset), grey((1.0f / 6.0f) * 0.25f));
        EXPECT_EQ(vec4_at(&ubo, light_offset + 16), grey((1.0f / 6.0f) * 0.8f));
        EXPECT_EQ(vec4_at(&ubo, light_offset + 32), grey((1.0f / 6.0f) * 0.6f));
        // (1/6) × 0.6 comes to 0.1 within 1e-7, so the third colour of each light has a level of
        // 0.1.
        EXPECT_NEAR(vec4_at(&ubo, light_offset + 32).x, 0.1f, 1e-7f);
    }
    // The positions sit at each light's start plus 48. Before set_light_positions runs they are
    // the origin with w = 1.
    for (size_t position_offset : {272u, 336u, 400u, 464u}) {
        EXPECT_EQ(vec4_at(&ubo, position_offset), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    EXPECT_EQ(vec4_at(&ubo, 480), glm::vec4(25.0f, 0.0f, 0.0f, 0.0f));

    const CoordinateBuf coordinate = make_initial_coordinate_block();
    EXPECT_EQ(coordinate.mvp, glm::mat4(1.0f));
    EXPECT_EQ(coordinate.mv, glm::mat4(1.0f));
}

TEST(UniformFill, DraftDirectionAndRangeFollowTheAxisAndTheInverseSwitch) {
    struct Case {
        int32_t axis;
        bool inverse;
        glm::vec4 direction;
        int32_t w;
    };
    // Axes 1, 2 and 3 pick the unit x, y and z directions. Axis 0 and the out-of-range 4 and -1
    // give no direction. The inverse switch only sets w to 1.
    const Case cases[] = {
        {0, false, glm::vec4(0, 0, 0, 0), 0}, {0, true, glm::vec4(0, 0, 0, 0), 1},
        {1, false, glm::vec4(1, 0, 0, 0), 0}, {2, true, glm::vec4(0, 1, 0, 0), 1},
        {3, false, glm::vec4(0, 0, 1, 0), 0}, {3, true, glm::vec4(0, 0, 1, 0), 1},
        {4, false, glm::vec4(0, 0, 0, 0), 0}, {-1, true, glm::vec4(0, 0, 0, 0), 1},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh block, so no earlier case's values carry over.
        buf ubo = make_initial_uniform_block();
        set_draft_parameters(ubo, c.axis, c.inverse);
        EXPECT_EQ(vec4_at(&ubo, 128), c.direction) << c.axis;
        // Only w follows the switch. The first three components stay at (-4, 0, 4) for every axis.
        EXPECT_EQ(ivec4_at(&ubo, 144), glm::ivec4(-4, 0, 4, c.w)) << c.axis;
    }
}

TEST(UniformFill, LightPositionsScaleWithTheLargestModelExtent) {
    buf ubo = make_initial_uniform_block();
    set_light_positions(ubo, 10.0f);
    // These are the expected positions for a largest extent of 10. The w of each position stays 1.
    EXPECT_EQ(vec4_at(&ubo, 272), glm::vec4(3.0f, 3.0f, -10.0f, 1.0f));
    EXPECT_EQ(vec4_at(&ubo, 336), glm::vec4(10.0f, 20.0f, -2.0f, 1.0f));
    EXPECT_EQ(vec4_at(&ubo, 400), glm::vec4(-10.0f, 20.0f, -2.0f, 1.0f));
    EXPECT_EQ(vec4_at(&ubo, 464), glm::vec4(-3.0f, -20.0f, -10.0f, 1.0f));
    // The colours stay.
    EXPECT_EQ(ubo.light0_diffuse, make_initial_uniform_block().light0_diffuse);
}

TEST(UniformFill, CameraProductsMultiplyInTheWrittenOrder) {
    const glm::mat4 projection = glm::ortho(-2.0f, 2.0f, -1.0f, 1.0f, 0.5f, 50.0f);
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, -3.0f));
    const glm::mat4 model = glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 model2 = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    // Exact equality holds only if the helpers multiply in this same left-to-right grouping,
    // because float products depend on their order.
    EXPECT_EQ(model_view_projection(projection, view, model, model2), ((projection * view) * model) * model2);
    EXPECT_EQ(model_view(view, model, model2), (view * model) * model2);
    // Transforming a point by the product and by each matrix in turn round differently, so the two
    // results are compared within a tolerance.
    const glm::vec4 p = model_view_projection(projection, view, model, model2) * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 q = projection * (view * (model * (model2 * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f))));
    EXPECT_NEAR(p.x, q.x, 1e-5f);
    EXPECT_NEAR(p.z, q.z, 1e-5f);
}

TEST(UniformFill, TheGizmoViewTurnsWithTheMainViewAboutItsOwnCentre) {
    // Identity: the gizmo view is the identity too.
    EXPECT_EQ(gizmo_view(glm::mat4(1.0f), 30), glm::mat4(1.0f));

    // A quarter turn about x with a pan: m = V x (0, 0, -180, 1) = (1, 2 + 180, 3), so the translation
    // becomes (1 - 1, 2 - 182, (-180 - 3) + 3).
    glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    // Column 3 holds the translation, so this adds the pan to the quarter turn.
    view[3] = glm::vec4(1.0f, 2.0f, 3.0f, 1.0f);
    const glm::mat4 gizmo = gizmo_view(view, 30);
    EXPECT_NEAR(gizmo[3].x, 0.0f, 1e-4f);
    EXPECT_NEAR(gizmo[3].y, -180.0f, 1e-4f);
    EXPECT_NEAR(gizmo[3].z, -180.0f, 1e-4f);
    EXPECT_EQ(gizmo[3].w, 1.0f);
    // The first three columns must be unchanged: the gizmo keeps the main view's rotation and only
    // its translation is recomputed.
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(gizmo[column], view[column]);
    }
    // The gizmo's centre, 6 axis lengths in front of the eye, stays there.
    const glm::vec4 centre = gizmo * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(centre.z, -180.0f, 1e-4f);
}

TEST(UniformFill, PushConstantsCarryTheDrawsColourBoxAndSection) {
    // An alpha of 0.1 and a box size are passed in. The box size comes back with w = 0.
    const PushConstants push = make_push_constants(glm::vec4(0.1f, 0.2f, 0.3f, 0.1f), glm::vec3(4.0f, 5.0f, 6.0f), 3,
                                                   -2.5f, section_inverse_sign(true), -1.0f);
    EXPECT_EQ(push.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.1f));
    EXPECT_EQ(push.v4SizeVisible, glm::vec4(4.0f, 5.0f, 6.0f, 0.0f));
    EXPECT_EQ(push.uSectionType, 3u);
    EXPECT_EQ(push.fSectionPos, -2.5f);
    EXPECT_EQ(push.fSectionInverse, -1.0f);
    // The last argument, -1, is expected to arrive as fNormalInverse.
    EXPECT_EQ(push.fNormalInverse, -1.0f);
    // section_inverse_sign maps true to -1 and false to 1.
    EXPECT_EQ(section_inverse_sign(false), 1.0f);
}
