// The vertex and fragment programs drawn off-screen on the device: the section clip per plane and
// side, the lit program's alpha, normal inversion and zero normals, the pick colours, the point sizes,
// the 2D mapping of the overlay programs and the text alpha from a font image.
#include "shaders/uniform_fill.h"
#include "tests/shaders/gpu_programs.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Width and height of both targets; one pixel spans 2 / 16 = 0.125 in device coordinates, so pixel
// 8 runs from 0 to 0.125 and kCentre is its midpoint.
constexpr uint32_t kSize = 16;
// Normalised device coordinate of the centre of pixel 8 (of 16) in x or y.
constexpr float kCentre = 0.0625f;

// Module slots in order: vs_1..vs_15 are 0..14 and fs_1..fs_5 are 15..19, so fs_3 + i for i = 0,
// 1, 2 gives fs_3, fs_4 and fs_5; compute slots 20..22 follow.
enum Slot {
    vs_1 = 0, vs_2, vs_3, vs_4, vs_5, vs_6, vs_7, vs_8, vs_9, vs_10, vs_11, vs_12, vs_13, vs_14, vs_15,
    fs_1, fs_2, fs_3, fs_4, fs_5,
};

// Vertex formats of the pipeline types (strides and attributes as the renderer declares them).
enum class Format { in3pos_in3normal, in3pos_in3normal_in3col, in3pos_in3normal_in4col, in3pos_in3col, in3pos,
                    in2pos_in3col, in2pos, in2pos_in2uv_in3col };

// Writes bindings as {binding, stride, rate} and attributes as {location, binding, format,
// offset}; strides are float counts times 4, e.g. 24 for position plus normal, 28 for 2 + 2 + 3
// floats.
void describe(Format format, VkTestPipelineDesc& desc) {
    const VkFormat f2 = VK_FORMAT_R32G32_SFLOAT;
    const VkFormat f3 = VK_FORMAT_R32G32B32_SFLOAT;
    const VkFormat f4 = VK_FORMAT_R32G32B32A32_SFLOAT;
    const VkVertexInputRate rate = VK_VERTEX_INPUT_RATE_VERTEX;
    switch (format) {
    case Format::in3pos_in3normal:
        desc.bindings = {{0, 24, rate}};
        desc.attributes = {{0, 0, f3, 0}, {1, 0, f3, 12}};
        break;
    case Format::in3pos_in3normal_in3col:
        // The second binding carries a separate colour stream of 3 floats (stride 12) or 4 floats
        // (stride 16), taken from Draw::stream1.
        desc.bindings = {{0, 24, rate}, {1, 12, rate}};
        desc.attributes = {{0, 0, f3, 0}, {1, 0, f3, 12}, {2, 1, f3, 0}};
        break;
    case Format::in3pos_in3normal_in4col:
        desc.bindings = {{0, 24, rate}, {1, 16, rate}};
        desc.attributes = {{0, 0, f3, 0}, {1, 0, f3, 12}, {2, 1, f4, 0}};
        break;
    case Format::in3pos_in3col:
        // One interleaved 24-byte vertex with the colour at offset 12, laid out like position plus
        // normal.
        desc.bindings = {{0, 24, rate}};
        desc.attributes = {{0, 0, f3, 0}, {1, 0, f3, 12}};
        break;
    case Format::in3pos:
        desc.bindings = {{0, 12, rate}};
        desc.attributes = {{0, 0, f3, 0}};
        break;
    case Format::in2pos_in3col:
        desc.bindings = {{0, 20, rate}};
        desc.attributes = {{0, 0, f2, 0}, {1, 0, f3, 8}};
        break;
    case Format::in2pos:
        desc.bindings = {{0, 8, rate}};
        desc.attributes = {{0, 0, f2, 0}};
        break;
    case Format::in2pos_in2uv_in3col:
        desc.bindings = {{0, 28, rate}};
        desc.attributes = {{0, 0, f2, 0}, {1, 0, f2, 8}, {2, 0, f3, 16}};
        break;
    }
}

// One draw: the program pair, its format and topology, the vertex streams and the push constants.
struct Draw {
    // Topology defaults to triangle lists; the point test passes VK_PRIMITIVE_TOPOLOGY_POINT_LIST.
    Draw(int vertex, int fragment, Format vertex_format,
         VkPrimitiveTopology primitive_topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST)
        : vertex_slot(vertex), fragment_slot(fragment), format(vertex_format), topology(primitive_topology) {}

    int vertex_slot;
    int fragment_slot;
    Format format;
    VkPrimitiveTopology topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    // Interleaved floats matching the format's binding 0 stride.
    std::vector<float> stream0;
    std::vector<float> stream1; // the colour stream of the formats with a second binding
    // Set by each test and passed to vkCmdDraw as is; it isn't derived from the stream sizes.
    uint32_t vertex_count = 0;
    PushConstants push{};
    // Only the text test turns blending on; every other draw overwrites the target.
    bool alpha_blend = false;
};

// A quad over the whole viewport at depth z, as two triangles of (x, y, z, nx, ny, nz).
std::vector<float> full_quad_3d(float z, glm::vec3 normal) {
    // Two triangles sharing the diagonal from (-1, -1) to (1, 1): 6 vertices of 6 floats, 36
    // floats in all.
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> v;
    for (const auto& c : corners) {
        v.insert(v.end(), {c[0], c[1], z, normal.x, normal.y, normal.z});
    }
    return v;
}

// Concatenates the values `times` times; a 3-float colour repeated 6 times gives 18 floats, one
// colour per quad vertex.
std::vector<float> repeated(std::initializer_list<float> values, int times) {
    std::vector<float> v;
    for (int i = 0; i < times; ++i) {
        v.insert(v.end(), values);
    }
    return v;
}

// A triangle of (x, y, z, nx, ny, nz) smaller than a pixel around the centre of pixel (8, 8), so that
// the colour there is its vertices' colour.
std::vector<float> tiny_triangle(glm::vec3 normal) {
    // With d = 0.02 the vertices span 0.0425..0.1025, inside pixel 8's 0..0.125, and the long edge
    // x + y = 0.145 lies beyond the centre's sum of 0.125, so pixel (8, 8) alone is covered,
    // centre included.
    const float d = 0.02f;
    const float points[3][2] = {{kCentre - d, kCentre - d}, {kCentre + 2 * d, kCentre - d}, {kCentre - d, kCentre + 2 * d}};
    std::vector<float> v;
    for (const auto& p : points) {
        v.insert(v.end(), {p[0], p[1], 0.5f, normal.x, normal.y, normal.z});
    }
    return v;
}

// Defaults are plane 0, position 0, side 1 and normal inverse 1; the section test shows plane 0
// keeps every pixel, so tests that aren't about clipping draw unclipped.
PushConstants push_of(glm::vec4 colour, int32_t plane = 0, float position = 0.0f, float side = 1.0f,
                      float normal_inverse = 1.0f) {
    return make_push_constants(colour, glm::vec3(2.0f), plane, position, side, normal_inverse);
}

// Each test builds its own layout and descriptor set instead of using program_layout(), so
// descriptor writes in one test don't carry into another.
class GraphicsPrograms : public GpuProgramTest {
protected:
    void SetUp() override {
        GpuProgramTest::SetUp();
        VkTestContext& vk = gpu();
        layout_ = vk.create_program_layout();
        uniform_ = vk.create_buffer(sizeof(buf), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
        coordinate_ = vk.create_buffer(sizeof(CoordinateBuf), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
        // The mapped blocks are filled before the descriptors point at them; tests later rewrite
        // the same mapped memory through set_uniform and set_coordinate.
        set_uniform(make_initial_uniform_block());
        set_coordinate(make_initial_coordinate_block());
        vk.write_uniform(layout_, kBindingUniform, uniform_, sizeof(buf));
        vk.write_uniform(layout_, kBindingCoordinateUniform, coordinate_, sizeof(CoordinateBuf));
        // Every binding of the set holds a valid descriptor, as the renderer's sets do.
        const VkTestTexture blank = vk.create_texture_r8(1, 1, {0});
        for (uint32_t binding : {kBindingFontTimes14, kBindingFontTimes20, kBindingFontArial15}) {
            vk.write_texture(layout_, binding, blank);
        }
        // One vertex_storage-sized buffer is bound with VK_WHOLE_SIZE to all four storage
        // bindings, only so that the set is complete.
        storage_ = vk.create_buffer(sizeof(vertex_storage), VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
        for (uint32_t binding : {kBindingFacets, kBindingDraftColours, kBindingDraftInvColours, kBindingSectionLines}) {
            vk.write_storage(layout_, binding, storage_, VK_WHOLE_SIZE);
        }
        // The 8-bit target gives byte-exact codes and alpha-255 coverage counts; the float target
        // keeps values outside 0..1 and exact fractions.
        unorm_ = vk.create_target(kSize, kSize, VK_FORMAT_R8G8B8A8_UNORM);
        float_ = vk.create_target(kSize, kSize, VK_FORMAT_R32G32B32A32_SFLOAT);
    }

    void set_uniform(const buf& ubo) { std::memcpy(uniform_.mapped, &ubo, sizeof ubo); }
    void set_coordinate(const CoordinateBuf& block) { std::memcpy(coordinate_.mapped, &block, sizeof block); }

    // Builds a fresh pipeline per call, uploads the streams, records one draw into a render of
    // `target` cleared to `clear` (transparent black by default) and returns the read-back bytes;
    // both vertex buffers are freed afterwards.
    std::vector<uint8_t> draw(const VkTestTarget& target, const Draw& d, VkClearColorValue clear = {}) {
        VkTestContext& vk = gpu();
        VkTestPipelineDesc desc;
        desc.vertex = program_module(d.vertex_slot);
        desc.fragment = program_module(d.fragment_slot);
        desc.topology = d.topology;
        desc.alpha_blend = d.alpha_blend;
        describe(d.format, desc);
        const VkPipeline pipeline = vk.create_graphics_pipeline(desc, layout_, target);
        // Non-fatal, so a failed pipeline still reaches render and the test's later checks.
        EXPECT_NE(pipeline, VK_NULL_HANDLE);
        VkTestBuffer stream0 = upload(d.stream0);
        // A one-float buffer keeps the size non-zero when there's no colour stream; it's bound
        // only when the format has a second binding, since the bind count below is
        // desc.bindings.size().
        VkTestBuffer stream1 = upload(d.stream1.empty() ? std::vector<float>{0.0f} : d.stream1);
        const std::vector<uint8_t> pixels = vk.render(target, clear, [&](VkCommandBuffer cmd) {
            vkCmdBindPipeline(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
            vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, layout_.pipeline_layout, 0, 1, &layout_.set,
                                    0, nullptr);
            const VkBuffer buffers[2] = {stream0.buffer, stream1.buffer};
            const VkDeviceSize offsets[2] = {0, 0};
            vkCmdBindVertexBuffers(cmd, 0, static_cast<uint32_t>(desc.bindings.size()), buffers, offsets);
            // Pushes the whole struct from offset 0 to the stages in kTestPushStages.
            vkCmdPushConstants(cmd, layout_.pipeline_layout, kTestPushStages, 0, sizeof(PushConstants), &d.push);
            vkCmdDraw(cmd, d.vertex_count, 1, 0, 0);
        });
        vk.destroy_buffer(stream0);
        vk.destroy_buffer(stream1);
        return pixels;
    }

    VkTestBuffer upload(const std::vector<float>& values) {
        VkTestBuffer buffer = gpu().create_buffer(values.size() * sizeof(float), VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
        std::memcpy(buffer.mapped, values.data(), values.size() * sizeof(float));
        return buffer;
    }

    // Four bytes per pixel, row-major: pixel (8, 8) starts at byte (8 * 16 + 8) * 4 = 544.
    static glm::u8vec4 rgba8(const std::vector<uint8_t>& pixels, uint32_t x, uint32_t y) {
        const uint8_t* p = &pixels[(y * kSize + x) * 4];
        return glm::u8vec4(p[0], p[1], p[2], p[3]);
    }

    // Sixteen bytes per pixel: pixel (8, 8) starts at byte 2176; memcpy avoids an unaligned float
    // read.
    static glm::vec4 rgba32(const std::vector<uint8_t>& pixels, uint32_t x, uint32_t y) {
        glm::vec4 v;
        std::memcpy(&v, &pixels[(y * kSize + x) * 16], sizeof v);
        return v;
    }

    // Pixels whose alpha byte is 255 (drawn opaque over a transparent clear).
    static int drawn_pixels(const std::vector<uint8_t>& pixels) {
        // Steps over the alpha bytes of an 8-bit RGBA image; on the float target these indices
        // would hit other bytes, so only unorm_ results are counted.
        int count = 0;
        for (size_t i = 3; i < pixels.size(); i += 4) {
            count += pixels[i] == 255;
        }
        return count;
    }

    // The set of this layout receives every descriptor write of the fixture, and draw binds it.
    VkTestProgramLayout layout_;
    VkTestBuffer uniform_;
    VkTestBuffer coordinate_;
    VkTestBuffer storage_;
    VkTestTarget unorm_;
    VkTestTarget float_;
};

// The quad over the viewport, drawn with one of the five clipping programs and the colour streams its
// format needs, all opaque.
Draw clipped_quad(int slot, const PushConstants& push) {
    // The default format reads only stream0; the slots below also need a colour stream and switch
    // format to match.
    Draw d{slot, fs_1, Format::in3pos_in3normal};
    d.stream0 = full_quad_3d(0.5f, glm::vec3(0.0f, 0.0f, -1.0f));
    d.vertex_count = 6;
    d.push = push;
    // vs_3 and vs_7 read a 3-float colour and vs_8 a 4-float one; grey 0.5 is the default, which
    // the pick and colour tests overwrite.
    if (slot == vs_3 || slot == vs_7) {
        d.format = Format::in3pos_in3normal_in3col;
        d.stream1 = repeated({0.5f, 0.5f, 0.5f}, 6);
    } else if (slot == vs_8) {
        d.format = Format::in3pos_in3normal_in4col;
        d.stream1 = repeated({0.5f, 0.5f, 0.5f, 1.0f}, 6);
    }
    return d;
}

} // namespace

TEST_F(GraphicsPrograms, TheSectionClipKeepsTheHalfOfEachPlaneAndSide) {
    // Which pixels of the viewport stay, for a quad at z = 0.5 spanning x and y from -1 to 1. The
    // viewport's y runs downwards, so y >= 0 is the bottom half.
    enum Kept { all, none, left, right, top, bottom };
    struct Case {
        int32_t plane;
        float position;
        float side;
        Kept kept;
    };
    // Position 0.6 and 0.4 on plane 1 bracket the quad's z of 0.5, so they flip all to none and
    // side -1 flips them back; plane 2 splits left from right and plane 3 top from bottom at
    // position 0; side 0 keeps all, and position 2 on plane 3 keeps nothing.
    const Case cases[] = {
        {0, 0.0f, 1.0f, all},    {0, 5.0f, -1.0f, all},   {7, 0.0f, 1.0f, all},
        {1, 0.6f, 1.0f, all},    {1, 0.4f, 1.0f, none},   {1, 0.6f, -1.0f, none}, {1, 0.4f, -1.0f, all},
        {1, 0.5f, 1.0f, all},    {1, 0.5f, -1.0f, all},   // on the plane: distance 0 is kept
        {2, 0.0f, 1.0f, left},   {2, 0.0f, -1.0f, right}, {2, 0.0f, 0.0f, all},
        {3, 0.0f, 1.0f, bottom}, {3, 0.0f, -1.0f, top},   {3, 2.0f, 1.0f, none},
    };
    // Half of 16 x 16, 128 pixels, for the left, right, top and bottom cases.
    const int half = kSize * kSize / 2;
    // Every case runs through all five clipping programs; with an opaque colour over a transparent
    // clear, drawn_pixels counts exactly the pixels the clip kept.
    for (int slot : {vs_1, vs_2, vs_3, vs_7, vs_8}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << " plane " << c.plane << " at " << c.position
                                            << " side " << c.side);
            const std::vector<uint8_t> pixels =
                draw(unorm_, clipped_quad(slot, push_of(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f), c.plane, c.position, c.side)));
            switch (c.kept) {
            case all:
                EXPECT_EQ(drawn_pixels(pixels), int(kSize * kSize));
                break;
            case none:
                EXPECT_EQ(drawn_pixels(pixels), 0);
                break;
            case left:
            case right:
                EXPECT_EQ(drawn_pixels(pixels), half);
                // The count alone can't tell left from right, so one pixel on the kept edge
                // (column 0 or 15 of row 5) must also be opaque.
                EXPECT_EQ(rgba8(pixels, c.kept == left ? 0 : kSize - 1, 5).a, 255);
                break;
            case top:
            case bottom:
                EXPECT_EQ(drawn_pixels(pixels), half);
                EXPECT_EQ(rgba8(pixels, 5, c.kept == top ? 0 : kSize - 1).a, 255);
                break;
            }
        }
    }
}

TEST_F(GraphicsPrograms, ProgramsWithoutTheClipDrawEverythingWhateverTheSection) {
    // Plane 2 at position -5 is set, yet vs_6 and vs_4 must still cover all 256 pixels.
    const PushConstants push = push_of(glm::vec4(1.0f), 2, -5.0f, 1.0f);
    Draw unlit{vs_6, fs_1, Format::in3pos};
    // Six 3-float positions for Format::in3pos, the same two triangles as full_quad_3d.
    unlit.stream0 = {-1, -1, 0.5f, 1, -1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f, 1, 1, 0.5f, -1, 1, 0.5f};
    unlit.vertex_count = 6;
    unlit.push = push;
    EXPECT_EQ(drawn_pixels(draw(unorm_, unlit)), int(kSize * kSize));
    Draw coloured{vs_4, fs_1, Format::in3pos_in3col};
    // Position followed by white per vertex, 24 bytes each as in3pos_in3col expects.
    coloured.stream0 = {-1, -1, 0.5f, 1, 1, 1, 1, -1, 0.5f, 1, 1, 1, 1, 1, 0.5f, 1, 1, 1,
                        -1, -1, 0.5f, 1, 1, 1, 1, 1, 0.5f, 1, 1, 1, -1, 1, 0.5f, 1, 1, 1};
    coloured.vertex_count = 6;
    coloured.push = push;
    EXPECT_EQ(drawn_pixels(draw(unorm_, coloured)), int(kSize * kSize));
}

TEST_F(GraphicsPrograms, TheLitProgramKeepsTheDrawsAlphaAndIgnoresTheUniformMaterial) {
    buf ubo = make_initial_uniform_block();
    set_light_positions(ubo, 10.0f);
    set_uniform(ubo);
    Draw d{vs_2, fs_1, Format::in3pos_in3normal};
    d.stream0 = tiny_triangle(glm::vec3(0.3f, -0.5f, -0.8f));
    d.vertex_count = 3;
    // On the float target the alpha compares exactly, so 0, 0.1 and 1 must reach the output
    // unchanged.
    for (float alpha : {0.0f, 0.1f, 1.0f}) {
        d.push = push_of(glm::vec4(0.8f, 0.4f, 0.2f, alpha));
        EXPECT_FLOAT_EQ(rgba32(draw(float_, d), 8, 8).a, alpha);
    }
    d.push = push_of(glm::vec4(0.8f, 0.4f, 0.2f, 1.0f));
    const glm::vec4 lit = rgba32(draw(float_, d), 8, 8);
    // Extreme material values; exact equality with `lit` shows the program doesn't read these
    // fields.
    ubo.material_diffuse = glm::vec4(9.0f);
    ubo.material_specular = glm::vec4(-3.0f);
    ubo.material_shininess = glm::vec4(1.0f, 2.0f, 3.0f, 4.0f);
    set_uniform(ubo);
    EXPECT_EQ(rgba32(draw(float_, d), 8, 8), lit);
}

TEST_F(GraphicsPrograms, AnInvertedNormalIsLitAsTheOppositeNormal) {
    buf ubo = make_initial_uniform_block();
    set_light_positions(ubo, 10.0f);
    ubo.mv = glm::rotate(glm::mat4(1.0f), 0.4f, glm::vec3(0.0f, 1.0f, 0.0f));
    set_uniform(ubo);
    const glm::vec3 normal(0.3f, -0.5f, 0.8f);
    Draw inverted{vs_2, fs_1, Format::in3pos_in3normal};
    inverted.stream0 = tiny_triangle(normal);
    inverted.vertex_count = 3;
    // Normal inverse -1 in the last push argument; `opposite` instead negates the normal in the
    // stream and pushes 1.
    inverted.push = push_of(glm::vec4(0.8f, 0.4f, 0.2f, 1.0f), 0, 0.0f, 1.0f, -1.0f);
    Draw opposite = inverted;
    opposite.stream0 = tiny_triangle(-normal);
    opposite.push.fNormalInverse = 1.0f;
    Draw same = inverted;
    same.push.fNormalInverse = 1.0f;
    const glm::vec4 a = rgba32(draw(float_, inverted), 8, 8);
    const glm::vec4 b = rgba32(draw(float_, opposite), 8, 8);
    const glm::vec4 c = rgba32(draw(float_, same), 8, 8);
    for (int i = 0; i < 4; ++i) {
        // Inverted and opposite must match per channel within 1e-6, while `same` must differ from
        // them by over 0.01, so the match isn't trivial.
        EXPECT_NEAR(a[i], b[i], 1e-6f) << i;
    }
    EXPECT_GT(glm::distance(a, c), 0.01f);
}

TEST_F(GraphicsPrograms, LitColoursFollowTheLightsUnclamped) {
    // One light at (0, 0, 10) in eye space with diffuse 1 and nothing else: the colour is the draw's
    // colour times the cosine between the normal and the direction to the light.
    buf ubo = make_initial_uniform_block();
    const glm::vec4 none(0.0f);
    ubo.light_model_ambient = none;
    for (glm::vec4* c : {&ubo.light0_ambient, &ubo.light0_specular, &ubo.light1_ambient, &ubo.light1_diffuse,
                         &ubo.light1_specular, &ubo.light2_ambient, &ubo.light2_diffuse, &ubo.light2_specular,
                         &ubo.light3_ambient, &ubo.light3_diffuse, &ubo.light3_specular}) {
        *c = none;
    }
    // Light 0's diffuse term is the only one left on, so the colour is the draw colour times the
    // cosine.
    ubo.light0_diffuse = glm::vec4(1.0f);
    ubo.light0_position = glm::vec4(0.0f, 0.0f, 10.0f, 1.0f);
    set_uniform(ubo);
    const glm::vec4 colour(0.5f, 0.25f, 1.0f, 1.0f);
    // From the pixel centre (0.0625, 0.0625, 0.5) to the light this is about (-0.0066, -0.0066,
    // 0.99996).
    const glm::vec3 to_light = glm::normalize(glm::vec3(0.0f, 0.0f, 10.0f) - glm::vec3(kCentre, kCentre, 0.5f));
    struct Case {
        glm::vec3 normal;
        float cosine;
    };
    // Normal (0, 0, -2) expecting -to_light.z means the normal is normalised before the dot
    // product; the 2e-3 tolerance allows for vertices up to 0.04 from the pixel centre.
    const Case cases[] = {
        {{0, 0, 1}, to_light.z},
        {{0, 0, -2}, -to_light.z}, // facing away: the diffuse term goes negative, not clamped
        {{1, 0, 0}, to_light.x},
    };
    for (const Case& c : cases) {
        Draw d{vs_2, fs_1, Format::in3pos_in3normal};
        d.stream0 = tiny_triangle(c.normal);
        d.vertex_count = 3;
        d.push = push_of(colour);
        const glm::vec4 lit = rgba32(draw(float_, d), 8, 8);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lit[i], colour[i] * c.cosine, 2e-3f) << i;
        }
    }
}

TEST_F(GraphicsPrograms, TheSpecularTermIsTheFixedMaterialTimesTheHalfVectorCosineToThe25th) {
    // One light at the eye with specular 1 and nothing else, the vertices 100 units in front of it:
    // the half vector points back at the eye, and the colour is 0.8 x cos^25 of the normal's angle to
    // it, whatever the draw's colour; facing away gives exactly 0.
    buf ubo = make_initial_uniform_block();
    const glm::vec4 none(0.0f);
    ubo.light_model_ambient = none;
    for (glm::vec4* c : {&ubo.light0_ambient, &ubo.light0_diffuse, &ubo.light1_ambient, &ubo.light1_diffuse,
                         &ubo.light1_specular, &ubo.light2_ambient, &ubo.light2_diffuse, &ubo.light2_specular,
                         &ubo.light3_ambient, &ubo.light3_diffuse, &ubo.light3_specular}) {
        *c = none;
    }
    ubo.light0_specular = glm::vec4(1.0f);
    ubo.light0_position = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // Shifts pixel (8, 8)'s vertex onto the view axis at z about -99.5, so the directions to the
    // light and to the eye are both (0, 0, 1), and so is the half vector.
    ubo.mv = glm::translate(glm::mat4(1.0f), glm::vec3(-kCentre, -kCentre, -100.0f));
    set_uniform(ubo);
    const float tilt = glm::radians(20.0f);
    struct Case {
        glm::vec3 normal;
        float expected;
    };
    // For the 20-degree tilt, cos 20 is 0.9397, its 25th power about 0.211, and times 0.8 about
    // 0.169.
    const Case cases[] = {
        {{0, 0, 1}, 0.8f},
        {{std::sin(tilt), 0, std::cos(tilt)}, 0.8f * std::pow(std::cos(tilt), 25.0f)},
        {{0, 0, -1}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Draw d{vs_2, fs_1, Format::in3pos_in3normal};
        d.stream0 = tiny_triangle(c.normal);
        d.vertex_count = 3;
        // A non-grey colour with alpha 0.7 shows the specular result doesn't depend on the draw's
        // colour.
        d.push = push_of(glm::vec4(0.5f, 0.25f, 1.0f, 0.7f));
        const glm::vec4 lit = rgba32(draw(float_, d), 8, 8);
        for (int i = 0; i < 3; ++i) {
            // Tolerance 0 for the facing-away case demands an exact 0, not a small negative value.
            EXPECT_NEAR(lit[i], c.expected, c.expected == 0.0f ? 0.0f : 2e-3f) << i;
        }
        EXPECT_EQ(lit.a, 0.7f);
    }
}

TEST_F(GraphicsPrograms, AZeroNormalShowsItsAmbientLightOnly) {
    buf ubo = make_initial_uniform_block();
    set_light_positions(ubo, 10.0f);
    set_uniform(ubo);
    const glm::vec4 colour(0.8f, 0.4f, 0.2f, 0.5f);
    // Built from the shown uniform fields: global ambient times material ambient, plus the draw
    // colour times the sum of the four lights' ambient terms.
    const glm::vec4 ambient = ubo.light_model_ambient * ubo.material_ambient +
                              colour * (ubo.light0_ambient + ubo.light1_ambient + ubo.light2_ambient + ubo.light3_ambient);
    Draw d{vs_2, fs_1, Format::in3pos_in3normal};
    d.vertex_count = 3;
    // A zero normal with inverse 1 and with -1, and a unit normal with inverse 0; all three must
    // give only the ambient term.
    for (const auto& [normal, normal_inverse] : {std::pair{glm::vec3(0.0f), 1.0f}, std::pair{glm::vec3(0.0f), -1.0f},
                                                 std::pair{glm::vec3(0.0f, 0.0f, 1.0f), 0.0f}}) {
        d.stream0 = tiny_triangle(normal);
        d.push = push_of(colour, 0, 0.0f, 1.0f, normal_inverse);
        const glm::vec4 lit = rgba32(draw(float_, d), 8, 8);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lit[i], ambient[i], 1e-5f) << i;
        }
        EXPECT_EQ(lit.a, colour.a);
    }
}

TEST_F(GraphicsPrograms, PickProgramsWriteTheirCodesByteForByte) {
    // vs_7: red from the colour stream, green 0 only for fNormalInverse exactly 1.
    struct Case {
        float normal_inverse;
        uint8_t green;
    };
    // Only exactly 1 gives green 0; -1, 0.5 and NaN all give 255.
    const Case cases[] = {{1.0f, 0}, {-1.0f, 255}, {0.5f, 255}, {std::numeric_limits<float>::quiet_NaN(), 255}};
    for (const Case& c : cases) {
        Draw d = clipped_quad(vs_7, push_of(glm::vec4(0.0f), 0, 0.0f, 1.0f, c.normal_inverse));
        // Red 201 / 255 must return as byte 201; the stream's 0.7 and 0.9 must not appear, blue
        // being 0.
        d.stream1 = repeated({201.0f / 255.0f, 0.7f, 0.9f}, 6);
        EXPECT_EQ(rgba8(draw(unorm_, d), 3, 12), glm::u8vec4(201, c.green, 0, 255)) << c.normal_inverse;
    }
    // vs_3: the three bytes of the stream, opaque.
    Draw facet_a = clipped_quad(vs_3, push_of(glm::vec4(0.0f)));
    facet_a.stream1 = repeated({7.0f / 255.0f, 130.0f / 255.0f, 255.0f / 255.0f}, 6);
    EXPECT_EQ(rgba8(draw(unorm_, facet_a), 9, 2), glm::u8vec4(7, 130, 255, 255));
    // vs_1: the pick code pushed as the colour (kind, high byte, low byte, alpha 0).
    const Draw model = clipped_quad(vs_1, push_of(glm::vec4(11.0f / 255.0f, 1.0f / 255.0f, 254.0f / 255.0f, 0.0f)));
    EXPECT_EQ(rgba8(draw(unorm_, model), 0, 0), glm::u8vec4(11, 1, 254, 0));
}

TEST_F(GraphicsPrograms, ColourStreamsKeepOrDropTheirAlpha) {
    Draw draft = clipped_quad(vs_8, push_of(glm::vec4(1.0f)));
    draft.stream1 = repeated({0.25f, 0.5f, 0.75f, 0.3f}, 6);
    // vs_8 passes all four stream components through, alpha 0.3 included.
    EXPECT_EQ(rgba32(draw(float_, draft), 4, 4), glm::vec4(0.25f, 0.5f, 0.75f, 0.3f));
    Draw coloured{vs_9, fs_1, Format::in3pos_in3col};
    // One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole viewport after
    // clipping; vs_9 writes alpha 1 rather than a stream alpha.
    coloured.stream0 = {-1, -1, 0.5f, 0.1f, 0.2f, 0.3f, 3, -1, 0.5f, 0.1f, 0.2f, 0.3f, -1, 3, 0.5f, 0.1f, 0.2f, 0.3f};
    coloured.vertex_count = 3;
    EXPECT_EQ(rgba32(draw(float_, coloured), 4, 4), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(GraphicsPrograms, PointsArePureRedAtThreePixelsAndOtherwiseFive) {
    struct Case {
        glm::vec4 colour;
        int pixels;
    };
    // A 3 x 3 point covers 9 pixels and a 5 x 5 one 25; only exact red (1, 0, 0) at any alpha
    // gives 9, and blue 0.001 or red 0.99 already gives 25.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 0.5f}, 9},   {{1.0f, 0.0f, 0.0f, 1.0f}, 9},  {{1.0f, 0.0f, 0.001f, 1.0f}, 25},
        {{0.99f, 0.0f, 0.0f, 1.0f}, 25}, {{1.0f, 1.0f, 0.0f, 1.0f}, 25}, {{0.0f, 0.0f, 0.0f, 1.0f}, 25},
    };
    for (const Case& c : cases) {
        Draw d{vs_10, fs_1, Format::in3pos, VK_PRIMITIVE_TOPOLOGY_POINT_LIST};
        // The centre of pixel (8, 8), so even a 5 x 5 square stays inside the 16 x 16 target.
        d.stream0 = {kCentre, kCentre, 0.5f};
        d.vertex_count = 1;
        d.push = push_of(c.colour);
        const std::vector<uint8_t> pixels = draw(float_, d);
        int covered = 0;
        for (uint32_t y = 0; y < kSize; ++y) {
            for (uint32_t x = 0; x < kSize; ++x) {
                // Counts pixels equal to the colour; the clear (0, 0, 0, 0) never matches, since
                // every case has alpha 0.5 or 1.
                covered += rgba32(pixels, x, y) == c.colour;
            }
        }
        EXPECT_EQ(covered, c.pixels) << c.colour.r << " " << c.colour.g << " " << c.colour.b;
    }
}

TEST_F(GraphicsPrograms, TheGizmoProgramUsesTheCoordinateBlock) {
    // The main block leaves the triangle in the top-left quarter; the coordinate block moves it right.
    CoordinateBuf coordinate = make_initial_coordinate_block();
    coordinate.mvp = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    set_coordinate(coordinate);
    Draw d{vs_5, fs_1, Format::in3pos_in3col};
    // The triangle spans -1..0 in x and y; the coordinate block's +1 in x moves it to 0..1,
    // covering pixel (8, 0) and leaving (0, 0) at the transparent clear.
    d.stream0 = {-1, -1, 0.5f, 1, 1, 1, 0, -1, 0.5f, 1, 1, 1, -1, 0, 0.5f, 1, 1, 1};
    d.vertex_count = 3;
    const std::vector<uint8_t> pixels = draw(unorm_, d);
    EXPECT_EQ(rgba8(pixels, 8, 0), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(rgba8(pixels, 0, 0), glm::u8vec4(0, 0, 0, 0));
}

TEST_F(GraphicsPrograms, OverlayProgramsMapNormalisedCoordinatesWithTheTopLeftAtMinusOne) {
    const float corner = 0.2f;
    // A small triangle at (-1, -1) and another at (1, 1), each with an RGB colour per vertex.
    Draw coloured{vs_12, fs_2, Format::in2pos_in3col};
    // Pixel (0, 0)'s centre at (-0.9375, -0.9375) has x + y = -1.875, inside the 0.2 triangle
    // whose edge is x + y = -1.8; the opposite triangle mirrors this at (1, 1).
    coloured.stream0 = {-1, -1, 0.2f, 0.4f, 0.6f, -1 + corner, -1, 0.2f, 0.4f, 0.6f, -1, -1 + corner, 0.2f, 0.4f, 0.6f,
                        1, 1, 0.2f, 0.4f, 0.6f, 1 - corner, 1, 0.2f, 0.4f, 0.6f, 1, 1 - corner, 0.2f, 0.4f, 0.6f};
    coloured.vertex_count = 6;
    const std::vector<uint8_t> pixels = draw(float_, coloured);
    EXPECT_EQ(rgba32(pixels, 0, 0), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(rgba32(pixels, kSize - 1, kSize - 1), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    // The other two corners stay at the clear, so the mapping isn't mirrored in either axis.
    EXPECT_EQ(rgba32(pixels, kSize - 1, 0), glm::vec4(0.0f));
    EXPECT_EQ(rgba32(pixels, 0, kSize - 1), glm::vec4(0.0f));

    // Black and white in fixed colours over a grey clear.
    const VkClearColorValue grey{{0.5f, 0.5f, 0.5f, 0.5f}};
    // vs_13 writes opaque black and vs_14 opaque white; the far corner must keep the grey clear of
    // 0.5.
    for (const auto& [slot, value] : {std::pair{int(vs_13), 0.0f}, std::pair{int(vs_14), 1.0f}}) {
        Draw fixed{slot, fs_2, Format::in2pos};
        fixed.stream0 = {-1, -1, -1 + corner, -1, -1, -1 + corner};
        fixed.vertex_count = 3;
        const std::vector<uint8_t> drawn = draw(float_, fixed, grey);
        EXPECT_EQ(rgba32(drawn, 0, 0), glm::vec4(value, value, value, 1.0f)) << slot;
        EXPECT_EQ(rgba32(drawn, kSize - 1, kSize - 1), glm::vec4(0.5f)) << slot;
    }
}

TEST_F(GraphicsPrograms, TextTakesItsAlphaFromTheFontImageOfItsOwnBinding) {
    // Each font image is 2 x 2 texels; each text program must read the one at its binding.
    VkTestContext& vk = gpu();
    const std::vector<uint8_t> fonts[3] = {{0, 128, 255, 64}, {255, 0, 64, 128}, {128, 64, 0, 255}};
    for (uint32_t i = 0; i < 3; ++i) {
        // Relies on the three font bindings being consecutive from kBindingFontTimes14, giving
        // font i to binding kBindingFontTimes14 + i.
        vk.write_texture(layout_, kBindingFontTimes14 + i, vk.create_texture_r8(2, 2, fonts[i]));
    }
    // A quad over the viewport with texture coordinates 0..1, coloured (1, 0.5, 0), blended over blue.
    const float quad[6][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, -1, 0, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
    Draw text{vs_15, fs_3, Format::in2pos_in2uv_in3col};
    for (const auto& v : quad) {
        text.stream0.insert(text.stream0.end(), {v[0], v[1], v[2], v[3], 1.0f, 0.5f, 0.0f});
    }
    text.vertex_count = 6;
    text.alpha_blend = true;
    const VkClearColorValue blue{{0.0f, 0.0f, 1.0f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // fs_3 + i gives fs_3, fs_4 and fs_5, each expected to read font i.
        text.fragment_slot = fs_3 + i;
        const std::vector<uint8_t> pixels = draw(unorm_, text, blue);
        // Texel (tx, ty) covers the quarter of the viewport at (tx, ty).
        for (int texel = 0; texel < 4; ++texel) {
            const float a = fonts[i][texel] / 255.0f;
            // Texel t maps to column t % 2 and row t / 2, and pixel (col * 8 + 4, row * 8 + 4)
            // lies inside that quarter.
            const glm::u8vec4 p = rgba8(pixels, (texel % 2) * 8 + 4, (texel / 2) * 8 + 4);
            // Source-alpha blend of (1, 0.5, 0) over blue: a texel of 128 gives a = 0.502, so r is
            // about 128, g about 64 and b about 127, each within one byte.
            EXPECT_NEAR(p.r, 255.0f * a, 1.0f) << texel;
            EXPECT_NEAR(p.g, 127.5f * a, 1.0f) << texel;
            EXPECT_NEAR(p.b, 255.0f * (1.0f - a), 1.0f) << texel;
        }
    }
}
