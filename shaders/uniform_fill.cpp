/*
 * Produces the values the processor writes into the shader programs' blocks.
 * make_initial_uniform_block fills a whole `buf` with constant material and light colours, and
 * takes its draft range from draft_range(false). set_draft_parameters and set_light_positions then
 * overwrite parts of an existing `buf`. The matrix helpers, gizmo_view and make_push_constants
 * only return new values and touch no shared state, so they can be called in any order.
 */
#include "shaders/uniform_fill.h"

namespace {

// The material colour (88, 144, 216) of the lit display, and the fixed specular material.
constexpr float kMaterialRed = 88.0f / 255.0f;
constexpr float kMaterialGreen = 144.0f / 255.0f;
constexpr float kMaterialBlue = 216.0f / 255.0f;
constexpr float kMaterialSpecular = 0.8f;
constexpr float kLightModelAmbient = 0.1f;
constexpr float kMaterialShininess = 25.0f;

// Each light's grey level and its ambient, diffuse and specular shares.
constexpr float kLight0Level = 0.45f;
// The level shared by lights 1 to 3. Through the shares below, light 0 gets ambient 0.45 × 0.25 =
// 0.1125, diffuse 0.36 and specular 0.27. Each other light gets ambient about 0.042, diffuse about
// 0.133 and specular 0.1.
constexpr float kOtherLightsLevel = 1.0f / 6.0f;
constexpr float kAmbientShare = 0.25f;
constexpr float kDiffuseShare = 0.8f;
constexpr float kSpecularShare = 0.6f;

// The draft scale in whole degrees.
constexpr int32_t kDraftLowerLimit = -4;
// draft_range packs these three limits into x, y and z.
constexpr int32_t kDraftZeroPoint = 0;
constexpr int32_t kDraftUpperLimit = 4;

// The gizmo's centre lies this many gizmo axis lengths (doubled) in front of the eye.
constexpr float kGizmoDepthFactor = -3.0f;

// An opaque grey: the level goes into r, g and b, and alpha is always 1.
glm::vec4 grey(float level) {
    return glm::vec4(level, level, level, 1.0f);
}

} // namespace

buf make_initial_uniform_block() {
    // Value-initialised, so the block starts all zero before each member is written below.
    buf ubo{};
    ubo.mvp = glm::mat4(1.0f);
    ubo.mv = glm::mat4(1.0f);
    ubo.draftDirection = glm::vec4(0.0f);
    // The same as draft_range(false): (-4, 0, 4, 0), the non-inverted range.
    ubo.draftRange = draft_range(false);
    ubo.material_ambient = glm::vec4(kMaterialRed, kMaterialGreen, kMaterialBlue, 1.0f);
    // The diffuse colour is a copy of the ambient colour.
    ubo.material_diffuse = ubo.material_ambient;
    ubo.material_specular = grey(kMaterialSpecular);
    ubo.light_model_ambient = grey(kLightModelAmbient);
    ubo.light0_ambient = grey(kLight0Level * kAmbientShare);
    ubo.light0_diffuse = grey(kLight0Level * kDiffuseShare);
    ubo.light0_specular = grey(kLight0Level * kSpecularShare);
    ubo.light1_ambient = grey(kOtherLightsLevel * kAmbientShare);
    ubo.light1_diffuse = grey(kOtherLightsLevel * kDiffuseShare);
    ubo.light1_specular = grey(kOtherLightsLevel * kSpecularShare);
    // Lights 2 and 3 copy light 1's colours, so all three share one level.
    ubo.light2_ambient = ubo.light1_ambient;
    ubo.light2_diffuse = ubo.light1_diffuse;
    ubo.light2_specular = ubo.light1_specular;
    ubo.light3_ambient = ubo.light1_ambient;
    ubo.light3_diffuse = ubo.light1_diffuse;
    ubo.light3_specular = ubo.light1_specular;
    // Every light sits at the eye-space origin until set_light_positions runs.
    const glm::vec4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    ubo.light0_position = origin;
    ubo.light1_position = origin;
    ubo.light2_position = origin;
    ubo.light3_position = origin;
    // The shininess is read from x only; y, z and w stay zero.
    ubo.material_shininess = glm::vec4(kMaterialShininess, 0.0f, 0.0f, 0.0f);
    return ubo;
}

CoordinateBuf make_initial_coordinate_block() {
    return CoordinateBuf{glm::mat4(1.0f), glm::mat4(1.0f)};
}

glm::mat4 model_view_projection(const glm::mat4& projection, const glm::mat4& view, const glm::mat4& model,
                                const glm::mat4& model2) {
    // With column vectors, a vertex is transformed by model2 first, then model, view and
    // projection, so the operand order must not be swapped.
    return ((projection * view) * model) * model2;
}

glm::mat4 model_view(const glm::mat4& view, const glm::mat4& model, const glm::mat4& model2) {
    return (view * model) * model2;
}

// Axis codes 1 to 3 give a unit direction with w = 0. Code 0 or any other code gives the zero
// vector, which the initial block also holds.
glm::vec4 draft_direction(int32_t draft_axis) {
    switch (draft_axis) {
    case 1:
        return glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    case 2:
        return glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
    case 3:
        return glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    default:
        return glm::vec4(0.0f);
    }
}

glm::ivec4 draft_range(bool draft_inverse) {
    // w is the inversion flag: 1 when inverted, 0 otherwise.
    return glm::ivec4(kDraftLowerLimit, kDraftZeroPoint, kDraftUpperLimit, draft_inverse ? 1 : 0);
}

void set_draft_parameters(buf& ubo, int32_t draft_axis, bool draft_inverse) {
    ubo.draftDirection = draft_direction(draft_axis);
    ubo.draftRange = draft_range(draft_inverse);
}

void set_light_positions(buf& ubo, float max_size) {
    const float s = max_size;
    // Worked example with s = 100: light 0 at (30, 30, -100), light 1 at (100, 200, -20), light 2
    // at (-100, 200, -20), light 3 at (-30, -200, -100). All have w = 1, so they are positions.
    ubo.light0_position = glm::vec4(0.3f * s, 0.3f * s, -s, 1.0f);
    ubo.light1_position = glm::vec4(s, 2.0f * s, -s / 5.0f, 1.0f);
    ubo.light2_position = glm::vec4(-s, 2.0f * s, -s / 5.0f, 1.0f);
    ubo.light3_position = glm::vec4(-0.3f * s, -2.0f * s, -s, 1.0f);
}

glm::mat4 gizmo_view(const glm::mat4& main_view, int32_t gizmo_axis_length) {
    glm::mat4 view = main_view;
    // z0 = 2 × L × -3 = -6L; with an axis length of 10, z0 is -60.
    const float z0 = static_cast<float>(2 * gizmo_axis_length) * kGizmoDepthFactor;
    const glm::vec4 m = view * glm::vec4(0.0f, 0.0f, z0, 1.0f);
    // m is where main_view sends (0, 0, z0). Taking m.x and m.y out of the translation, and
    // shifting z by z0 - m.z, makes the new view send (0, 0, z0) exactly to the eye-space point
    // (0, 0, z0). The rotation columns stay as they were.
    view[3].x = view[3].x - m.x;
    view[3].y = view[3].y - m.y;
    view[3].z = (z0 - m.z) + view[3].z;
    return view;
}

float section_inverse_sign(bool section_inverse) {
    return section_inverse ? -1.0f : 1.0f;
}

PushConstants make_push_constants(const glm::vec4& color, const glm::vec3& union_size, int32_t section_plane,
                                  float section_position, float section_inverse, float normal_inverse) {
    // Cleared first, so any padding and unset bits are zero before the record is pushed.
    PushConstants push{};
    push.color = color;
    // The box extents go into xyz, and w is fixed at 0.
    push.v4SizeVisible = glm::vec4(union_size, 0.0f);
    push.uSectionType = static_cast<uint32_t>(section_plane);
    push.fSectionPos = section_position;
    push.fSectionInverse = section_inverse;
    push.fNormalInverse = normal_inverse;
    return push;
}
