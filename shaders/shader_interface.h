// Processor-side records of the blocks the shader programs read and write, byte for byte. Every
// size and offset is checked here and against the compiled programs by the shader tests.
// GLM matrices are column-major with a column stride of 16 bytes, as std140 lays out a mat4.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>

// Descriptor set 0 bindings.
inline constexpr uint32_t kBindingUniform = 0;           // buf
inline constexpr uint32_t kBindingCoordinateUniform = 1; // CoordinateBuf (vs_5)
inline constexpr uint32_t kBindingFontTimes14 = 2;       // samplerFont of fs_3
inline constexpr uint32_t kBindingFontTimes20 = 3;       // samplerFont of fs_4
inline constexpr uint32_t kBindingFontArial15 = 4;       // samplerFont of fs_5
inline constexpr uint32_t kBindingFacets = 5;            // InputBuffer sourceData
inline constexpr uint32_t kBindingDraftColours = 6;      // OutputBuffer outputData (cs_1)
inline constexpr uint32_t kBindingDraftInvColours = 7;   // OutputBuffer outputData (cs_2)
inline constexpr uint32_t kBindingSectionLines = 8;      // OutputBuffer1 outputData1 (cs_3)
inline constexpr uint32_t kDescriptorBindingCount = 9;

// Invocations per work group of the compute programs; a pass dispatches facets / 1024 + 1 groups.
inline constexpr uint32_t kComputeGroupSize = 1024;

// The main uniform block `buf` (instance `ubuf`), set 0 binding 0: shaders/buf.glsl. std140: every
// member here is a vec4, ivec4 or mat4, so each starts on 16 bytes and nothing is padded.
struct buf {
    glm::mat4 mvp;
    glm::mat4 mv;
    glm::vec4 draftDirection;
    glm::ivec4 draftRange; // lower limit, zero point, upper limit in degrees; w = 1 flips the normals
    glm::vec4 material_ambient;
    glm::vec4 material_diffuse;
    glm::vec4 material_specular;
    glm::vec4 light_model_ambient;
    glm::vec4 light0_ambient;
    glm::vec4 light0_diffuse;
    glm::vec4 light0_specular;
    glm::vec4 light0_position;
    glm::vec4 light1_ambient;
    glm::vec4 light1_diffuse;
    glm::vec4 light1_specular;
    glm::vec4 light1_position;
    glm::vec4 light2_ambient;
    glm::vec4 light2_diffuse;
    glm::vec4 light2_specular;
    glm::vec4 light2_position;
    glm::vec4 light3_ambient;
    glm::vec4 light3_diffuse;
    glm::vec4 light3_specular;
    glm::vec4 light3_position;
    glm::vec4 material_shininess;
};
static_assert(sizeof(buf) == 496);
static_assert(offsetof(buf, mvp) == 0);
static_assert(offsetof(buf, mv) == 64);
static_assert(offsetof(buf, draftDirection) == 128);
static_assert(offsetof(buf, draftRange) == 144);
static_assert(offsetof(buf, material_ambient) == 160);
static_assert(offsetof(buf, material_diffuse) == 176);
static_assert(offsetof(buf, material_specular) == 192);
static_assert(offsetof(buf, light_model_ambient) == 208);
static_assert(offsetof(buf, light0_ambient) == 224);
static_assert(offsetof(buf, light0_diffuse) == 240);
static_assert(offsetof(buf, light0_specular) == 256);
static_assert(offsetof(buf, light0_position) == 272);
static_assert(offsetof(buf, light1_ambient) == 288);
static_assert(offsetof(buf, light1_position) == 336);
static_assert(offsetof(buf, light2_ambient) == 352);
static_assert(offsetof(buf, light2_position) == 400);
static_assert(offsetof(buf, light3_ambient) == 416);
static_assert(offsetof(buf, light3_position) == 464);
static_assert(offsetof(buf, material_shininess) == 480);

// The coordinate block of the gizmo, set 0 binding 1: declared in shaders/vs_5.vert. std140, two mat4.
struct CoordinateBuf {
    glm::mat4 mvp;
    glm::mat4 mv;
};
static_assert(sizeof(CoordinateBuf) == 128);
static_assert(offsetof(CoordinateBuf, mv) == 64);

// The push-constant block `constants` (instance `PushConstants`), 48 bytes at offset 0, stages vertex
// and compute: shaders/push_constants.glsl. Push-constant blocks use std430 offsets: the scalars
// follow the two vec4 with no padding.
struct PushConstants {
    glm::vec4 color;
    glm::vec4 v4SizeVisible;
    uint32_t uSectionType;
    float fSectionPos;
    float fSectionInverse;
    float fNormalInverse;
};
static_assert(sizeof(PushConstants) == 48);
static_assert(offsetof(PushConstants, color) == 0);
static_assert(offsetof(PushConstants, v4SizeVisible) == 16);
static_assert(offsetof(PushConstants, uSectionType) == 32);
static_assert(offsetof(PushConstants, fSectionPos) == 36);
static_assert(offsetof(PushConstants, fSectionInverse) == 40);
static_assert(offsetof(PushConstants, fNormalInverse) == 44);

// One facet of binding 5 (`InputBuffer`, array `facet_position`): shaders/storage.glsl. std430: a
// struct of vec2 aligns to 8, so the array stride is 72, the model store's 18 floats per facet.
struct vertex_storage {
    glm::vec2 x0y0;
    glm::vec2 z0nx0;
    glm::vec2 ny0nz0;
    glm::vec2 x1y1;
    glm::vec2 z1nx1;
    glm::vec2 ny1nz1;
    glm::vec2 x2y2;
    glm::vec2 z2nx2;
    glm::vec2 ny2nz2;
};
static_assert(sizeof(vertex_storage) == 72);
static_assert(offsetof(vertex_storage, z0nx0) == 8);
static_assert(offsetof(vertex_storage, ny0nz0) == 16);
static_assert(offsetof(vertex_storage, x1y1) == 24);
static_assert(offsetof(vertex_storage, x2y2) == 48);
static_assert(offsetof(vertex_storage, ny2nz2) == 64);

// The draft colours of one facet, bindings 6 and 7 (`OutputBuffer`, array `facet_color`):
// shaders/cs_draft.comp. std430, three vec4: stride 48. Also the RGBA vertex stream of the draft draw.
struct draft_storage {
    glm::vec4 color0;
    glm::vec4 color1;
    glm::vec4 color2;
};
using draft_inv_storage = draft_storage;
static_assert(sizeof(draft_storage) == 48);
static_assert(offsetof(draft_storage, color1) == 16);
static_assert(offsetof(draft_storage, color2) == 32);

// The section segment of one facet, binding 8 (`OutputBuffer1`, array `facet_section_line`):
// shaders/storage.glsl. std430, three vec2: stride 24, drawn as two 12-byte positions.
struct section_line_storage {
    glm::vec2 x0y0;
    glm::vec2 z0x1;
    glm::vec2 y1z1;
};
static_assert(sizeof(section_line_storage) == 24);
static_assert(offsetof(section_line_storage, z0x1) == 8);
static_assert(offsetof(section_line_storage, y1z1) == 16);
