// The graphics pipelines (17 types, instantiated into a table of 52 entries by index) and the
// three compute pipelines. A type fixes its programs, vertex format, topology and most state;
// its creation function takes the few settings the instance table varies.
#include "view/zemri_view.h"

#include "render/fatal_messages.h"
#include "render/pipeline_recipe.h"
#include "render/vk_created.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Slots of the shader modules: vs_n at n - 1, fs_n at 14 + n, cs_n at 19 + n.
constexpr int vs(int n) { return n - 1; }
// fs(1) is slot 15, just after vs(15) at slot 14, and fs(5) is slot 19; cs(1) to cs(3) then take
// slots 20 to 22, so the three ranges of shader_modules never overlap.
constexpr int fs(int n) { return 14 + n; }
constexpr int cs(int n) { return 19 + n; }

// Owns the binding and attribute arrays whose pointers build_graphics_pipeline hands to Vulkan, so
// it must live until the pipeline has been created.
struct VertexInput {
    std::vector<VkVertexInputBindingDescription> bindings;
    std::vector<VkVertexInputAttributeDescription> attributes;
};

// Attribute formats of 2, 3 and 4 floats: 8, 12 and 16 bytes, which set the strides and offsets
// below.
constexpr VkFormat kVec2 = VK_FORMAT_R32G32_SFLOAT;
constexpr VkFormat kVec3 = VK_FORMAT_R32G32B32_SFLOAT;
constexpr VkFormat kVec4 = VK_FORMAT_R32G32B32A32_SFLOAT;

// A binding that advances `stride` bytes per vertex; no format here uses the per-instance rate.
VkVertexInputBindingDescription per_vertex(uint32_t binding, uint32_t stride)
{
    return {binding, stride, VK_VERTEX_INPUT_RATE_VERTEX};
}

// Each attribute is {location, binding, format, offset}, and a binding's stride is the sum of the
// attributes it holds: position and normal interleave as 12 + 12 = 24 bytes, with the normal at
// offset 12.
VertexInput vertex_input_of(VertexFormat format)
{
    switch (format) {
    case VertexFormat::in3pos_in3normal:
        return {{per_vertex(0, 24)}, {{0, 0, kVec3, 0}, {1, 0, kVec3, 12}}};
    case VertexFormat::in3pos_in3normal_in3col:
        // The colour has its own binding 1 of 12 bytes per vertex, so positions and normals stay
        // in one buffer and the colours sit in another.
        return {{per_vertex(0, 24), per_vertex(1, 12)}, {{0, 0, kVec3, 0}, {1, 0, kVec3, 12}, {2, 1, kVec3, 0}}};
    case VertexFormat::in3pos_in3normal_in4col:
        // Same, with a four-float colour: 16 bytes per vertex on binding 1.
        return {{per_vertex(0, 24), per_vertex(1, 16)}, {{0, 0, kVec3, 0}, {1, 0, kVec3, 12}, {2, 1, kVec4, 0}}};
    case VertexFormat::in3pos_in3col:
        // Interleaved position and colour in the same 24-byte layout as position and normal;
        // location 1 carries the colour.
        return {{per_vertex(0, 24)}, {{0, 0, kVec3, 0}, {1, 0, kVec3, 12}}};
    case VertexFormat::in3pos_in3col_streams:
        // Two 12-byte streams, each read from offset 0: positions on binding 0 and colours on
        // binding 1.
        return {{per_vertex(0, 12), per_vertex(1, 12)}, {{0, 0, kVec3, 0}, {1, 1, kVec3, 0}}};
    case VertexFormat::in3pos:
        return {{per_vertex(0, 12)}, {{0, 0, kVec3, 0}}};
    case VertexFormat::in2pos_in3col:
        // 8 bytes of position, then 12 of colour at offset 8: 20 bytes per vertex.
        return {{per_vertex(0, 20)}, {{0, 0, kVec2, 0}, {1, 0, kVec3, 8}}};
    case VertexFormat::in2pos:
        return {{per_vertex(0, 8)}, {{0, 0, kVec2, 0}}};
    case VertexFormat::in2pos_in2uv_in3col:
        // Position at 0, uv at 8 and colour at 16: 8 + 8 + 12 = 28 bytes per vertex.
        return {{per_vertex(0, 28)}, {{0, 0, kVec2, 0}, {1, 0, kVec2, 8}, {2, 0, kVec3, 16}}};
    }
    // Reached only for a value outside the enumerators; it gives no bindings and no attributes.
    return {};
}

constexpr VkPrimitiveTopology kTriangles = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
constexpr VkPrimitiveTopology kLines = VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
constexpr VkFrontFace kCcw = VK_FRONT_FACE_COUNTER_CLOCKWISE;

// Every instance writes all four channels. With blend, the colour becomes src·a + dst·(1 − a) and
// the stored alpha a·(1 − a) for source alpha a, so a = 0.5 stores 0.25; without it blendEnable
// stays VK_FALSE and the factors are ignored.
VkPipelineColorBlendAttachmentState blend_state(bool blend)
{
    VkPipelineColorBlendAttachmentState state{};
    state.colorWriteMask =
        VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
    state.colorBlendOp = VK_BLEND_OP_ADD;
    state.alphaBlendOp = VK_BLEND_OP_ADD;
    if (blend) {
        state.blendEnable = VK_TRUE;
        state.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
        state.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
        state.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
        state.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
    }
    return state;
}

// The instance table: type and the settings each instance passes. 27 and 28 do not exist.
enum class PipelineType {
    type_3D_A, type_3D_B, type_3D_C, type_3D_D, type_3D_E, type_3D_F, type_3D_G, type_3D_H, type_3D_I,
    type_3D_J, type_3D_K, type_2D, type_2D_B, type_2D_C, type_TEXT_times14, type_TEXT_times20, type_TEXT_arial15,
};

// One row of the table: index is the slot in r.pipelines and r.pipeline_caches, not the row's
// position, since 27 and 28 are skipped and the row at position 27 has index 29. A type reads only
// the fields it varies; 3D_A, for one, always tests and writes depth whatever depth_test and
// depth_write say.
struct PipelineInstance {
    int index;
    PipelineType type;
    VkPolygonMode polygon;
    VkCullModeFlags cull;
    bool depth_bias;
    bool depth_test;
    bool depth_write;
    bool blend;
};

// Short names so that each table row fits on one line.
constexpr VkPolygonMode LINE = VK_POLYGON_MODE_LINE;
constexpr VkPolygonMode FILL = VK_POLYGON_MODE_FILL;
constexpr VkPolygonMode POINT = VK_POLYGON_MODE_POINT;
constexpr VkCullModeFlags NONE = VK_CULL_MODE_NONE;
constexpr VkCullModeFlags BACK = VK_CULL_MODE_BACK_BIT;
constexpr VkCullModeFlags FRONT = VK_CULL_MODE_FRONT_BIT;
using T = PipelineType;

// vk_init_pipelines queues the rows in this order, which is also the build order of all but the
// first-frame pipelines. Rows of one type differ only in the fields that type reads: rows 24 and
// 25 are both 3D_D line lists, the first depth-tested, the second not.
constexpr PipelineInstance kInstances[] = {
    {0, T::type_3D_B, LINE, NONE, false, true, true, false},
    {1, T::type_3D_B, LINE, BACK, false, true, true, false},
    {2, T::type_3D_B, LINE, FRONT, false, true, true, false},
    {3, T::type_3D_A, FILL, BACK, true, true, true, false},
    {4, T::type_3D_A, FILL, NONE, true, true, true, false},
    {5, T::type_3D_B, LINE, BACK, false, true, true, false},
    {6, T::type_3D_B, LINE, FRONT, false, true, true, false},
    {7, T::type_3D_B, FILL, NONE, false, true, true, false},
    {8, T::type_3D_B, FILL, BACK, false, true, true, false},
    {9, T::type_3D_B, FILL, FRONT, false, true, true, false},
    {10, T::type_3D_A, LINE, BACK, false, true, true, false},
    {11, T::type_3D_A, LINE, FRONT, false, true, true, false},
    {12, T::type_3D_B, FILL, NONE, true, true, true, false},
    {13, T::type_3D_B, FILL, BACK, true, true, true, false},
    {14, T::type_3D_B, FILL, FRONT, true, true, true, false},
    {15, T::type_3D_H, FILL, BACK, true, true, true, false},
    {16, T::type_3D_H, FILL, FRONT, true, true, true, false},
    {17, T::type_3D_B, FILL, FRONT, true, true, true, false},
    {18, T::type_3D_B, FILL, BACK, false, true, false, true},
    {19, T::type_3D_B, FILL, FRONT, false, true, false, true},
    {20, T::type_3D_E, LINE, BACK, false, false, false, false},
    {21, T::type_TEXT_times14, FILL, BACK, false, false, false, true},
    {22, T::type_3D_D, LINE, BACK, false, false, false, false},
    {23, T::type_TEXT_times14, FILL, BACK, false, false, false, true},
    {24, T::type_3D_D, LINE, BACK, false, true, false, false},
    {25, T::type_3D_D, LINE, BACK, false, false, false, false},
    {26, T::type_TEXT_times20, FILL, BACK, false, false, false, true},
    {29, T::type_2D, FILL, BACK, false, false, false, false},
    {30, T::type_TEXT_times14, FILL, BACK, false, false, false, true},
    {31, T::type_3D_F, LINE, BACK, false, true, false, false},
    {32, T::type_3D_F, LINE, BACK, false, false, false, false},
    {33, T::type_3D_A, FILL, NONE, false, true, true, true},
    {34, T::type_3D_D, LINE, BACK, false, true, false, false},
    {35, T::type_3D_A, FILL, BACK, false, true, true, false},
    {36, T::type_3D_A, FILL, FRONT, false, true, true, false},
    {37, T::type_3D_C, FILL, BACK, false, true, true, false},
    {38, T::type_3D_C, FILL, FRONT, false, true, true, false},
    {39, T::type_3D_G, FILL, BACK, false, true, true, false},
    {40, T::type_3D_G, FILL, FRONT, false, true, true, false},
    {41, T::type_3D_I, LINE, BACK, false, true, false, false},
    {42, T::type_3D_I, LINE, BACK, false, false, false, false},
    {43, T::type_3D_I, LINE, BACK, false, true, false, false},
    {44, T::type_3D_I, LINE, BACK, false, false, false, false},
    {45, T::type_3D_J, POINT, NONE, false, false, false, false},
    {46, T::type_3D_K, LINE, NONE, false, false, false, false},
    {47, T::type_3D_A, FILL, NONE, false, true, true, false},
    {48, T::type_3D_K, LINE, NONE, false, false, false, false},
    {49, T::type_2D_B, LINE, NONE, false, false, false, false},
    {50, T::type_2D_C, FILL, NONE, false, false, false, false},
    {51, T::type_TEXT_arial15, FILL, BACK, false, false, false, true},
};

// The three text types share everything but the fragment program: vertex program vs(15) at slot
// 14, 2D position, uv and colour, filled triangles with back faces culled, clockwise front faces,
// no depth test or write, and alpha blending.
PipelineRecipe text_recipe(int fragment_module)
{
    return {vs(15), fragment_module, VertexFormat::in2pos_in2uv_in3col, kTriangles, FILL, BACK,
            VK_FRONT_FACE_CLOCKWISE, false, false, false, true, 1.0f};
}

// Builds one graphics pipeline from its recipe in the given cache. Touches nothing but *pipeline, so
// that pipelines can be built on several threads at once.
VkResult build_graphics_pipeline(const RendererState& r, const PipelineRecipe& recipe, VkPipelineCache cache,
                                 VkPipeline* pipeline)
{
    // Both stages start at the entry point "main", with no specialisation.
    const VkPipelineShaderStageCreateInfo stages[2] = {
        {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_VERTEX_BIT,
         r.shader_modules[recipe.vertex_module], "main", nullptr},
        {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_FRAGMENT_BIT,
         r.shader_modules[recipe.fragment_module], "main", nullptr},
    };
    // vertex_input points into input's vectors, so input is kept alive until the creation call.
    const VertexInput input = vertex_input_of(recipe.format);
    VkPipelineVertexInputStateCreateInfo vertex_input{};
    vertex_input.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    vertex_input.vertexBindingDescriptionCount = static_cast<uint32_t>(input.bindings.size());
    vertex_input.pVertexBindingDescriptions = input.bindings.data();
    vertex_input.vertexAttributeDescriptionCount = static_cast<uint32_t>(input.attributes.size());
    vertex_input.pVertexAttributeDescriptions = input.attributes.data();

    VkPipelineInputAssemblyStateCreateInfo assembly{};
    assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    // Triangle, line or point list from the recipe; primitive restart stays off.
    assembly.topology = recipe.topology;

    // One viewport and one scissor with no values: both are dynamic state set at recording time,
    // so the pipeline does not depend on the window size.
    VkPipelineViewportStateCreateInfo viewport{};
    viewport.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;

    // Fields left zero keep depth clamp and rasterizer discard off; when bias is enabled, its
    // amounts come from dynamic state.
    VkPipelineRasterizationStateCreateInfo raster{};
    raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    raster.polygonMode = recipe.polygon;
    raster.cullMode = recipe.cull;
    raster.frontFace = recipe.front_face;
    raster.depthBiasEnable = recipe.depth_bias ? VK_TRUE : VK_FALSE;
    // Wide lines need the device feature; without it every line is drawn one pixel wide.
    raster.lineWidth = r.gpu_features.wideLines ? recipe.line_width : 1.0f;

    // One sample per pixel, so the render pass's attachments must be single-sampled.
    VkPipelineMultisampleStateCreateInfo multisample{};
    multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;

    VkPipelineDepthStencilStateCreateInfo depth{};
    depth.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
    // Depth test and write come straight from the recipe; a pipeline without depth test draws over
    // whatever is already in the image.
    depth.depthTestEnable = recipe.depth_test ? VK_TRUE : VK_FALSE;
    depth.depthWriteEnable = recipe.depth_write ? VK_TRUE : VK_FALSE;
    // Less-or-equal lets a draw at exactly the stored depth still pass, so a later pass over the
    // same geometry is not rejected by an earlier one.
    depth.depthCompareOp = VK_COMPARE_OP_LESS_OR_EQUAL;
    // Stencil ops are no-ops on both faces; the stencil test itself stays disabled.
    depth.back = {VK_STENCIL_OP_KEEP, VK_STENCIL_OP_KEEP, VK_STENCIL_OP_KEEP, VK_COMPARE_OP_ALWAYS, 0, 0, 0};
    depth.front = depth.back;

    const VkPipelineColorBlendAttachmentState attachment = blend_state(recipe.blend);
    VkPipelineColorBlendStateCreateInfo blend{};
    blend.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    blend.attachmentCount = 1;
    // The attachment count must match the subpass's colour attachments, here one.
    blend.pAttachments = &attachment;

    const VkDynamicState dynamic_states[3] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR,
                                              VK_DYNAMIC_STATE_DEPTH_BIAS};
    VkPipelineDynamicStateCreateInfo dynamic{};
    dynamic.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
    // Depth bias is dynamic only in pipelines that enable it, so it must stay the last entry for a
    // count of 2 to leave it out; with those pipelines the recorder must set the bias before
    // drawing.
    dynamic.dynamicStateCount = recipe.depth_bias ? 3 : 2;
    dynamic.pDynamicStates = dynamic_states;

    VkGraphicsPipelineCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    info.stageCount = 2;
    info.pStages = stages;
    info.pVertexInputState = &vertex_input;
    info.pInputAssemblyState = &assembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depth;
    info.pColorBlendState = &blend;
    info.pDynamicState = &dynamic;
    // All graphics and compute pipelines share this layout, so one push-constant range serves
    // every draw and dispatch.
    info.layout = r.pipeline_layout;
    info.renderPass = r.render_pass;
    info.subpass = 0;

    *pipeline = VK_NULL_HANDLE;
    // Creates exactly one pipeline in the given cache; the result goes back to the caller, which
    // decides whether a failure is fatal.
    const VkResult result = vkCreateGraphicsPipelines(r.device, cache, 1, &info, nullptr, pipeline);
    vk_created(result, *pipeline);
    return result;
}

// Compute pipelines take no cache and share the graphics pipelines' layout; the module's entry
// point is "main".
VkResult build_compute_pipeline(const RendererState& r, int module, VkPipeline* pipeline)
{
    VkComputePipelineCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO;
    info.stage = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_COMPUTE_BIT,
                  r.shader_modules[module], "main", nullptr};
    info.layout = r.pipeline_layout;
    *pipeline = VK_NULL_HANDLE;
    const VkResult result = vkCreateComputePipelines(r.device, VK_NULL_HANDLE, 1, &info, nullptr, pipeline);
    vk_created(result, *pipeline);
    return result;
}

// The pipelines the first frames draw with under the default settings: the gizmo with its letters
// and caption in the empty view, then the shaded model, its box and dimensions. They are built
// first, so that the first frames wait for them alone.
constexpr int kFirstFramePipelines[] = {20, 21, 26, 8, 24, 49, 50, 51};

// Pending entries identify their instance only by the address they write, so this compares against
// the eight slots in r.pipelines; compute entries point into r.compute_pipelines and never match.
bool drawn_by_first_frames(const RendererState& r, const PendingPipeline& p)
{
    return std::any_of(std::begin(kFirstFramePipelines), std::end(kFirstFramePipelines),
                       [&](int index) { return p.pipeline == &r.pipelines[index]; });
}

// Helper threads for the pipelines of the bring-up: up to eight threads with the one that waits.
size_t pipeline_helper_threads()
{
    // Examples: a hardware_concurrency of 0 (unknown) gives max(1, 0) = 1 and no helper; 4 gives 3
    // helpers; 16 is capped at 8 and gives 7.
    return std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8) - 1;
}

// One pipeline of a type, framed by that type's trace lines.
void create_traced_pipeline(CZemriView& view, std::u16string_view tag, std::u16string_view name,
                            std::u16string_view description, const PipelineRecipe& recipe, VkPipelineCache* cache,
                            VkPipeline* pipeline)
{
    // Enter and leave trace lines bracket the creation, which in a batch only queues the pipeline.
    view.trace(TraceArrow::enter, tag, name, description);
    view.create_graphics_pipeline(recipe, cache, pipeline);
    view.trace(TraceArrow::leave, tag, name, description);
}

} // namespace

// Builds one graphics pipeline from its recipe, with a new empty cache of its own; while the
// pipelines are brought up together, the build waits for the others.
void CZemriView::create_graphics_pipeline(const PipelineRecipe& recipe, VkPipelineCache* cache, VkPipeline* pipeline)
{
    // The cache is created here on the calling thread even when the pipeline is only queued, so a
    // cache failure is fatal at once and the queued build finds its cache ready.
    RendererState& r = renderer;
    *cache = VK_NULL_HANDLE;
    VkPipelineCacheCreateInfo cache_info{};
    cache_info.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO;
    if (!vk_created(vkCreatePipelineCache(r.device, &cache_info, nullptr, cache), *cache))
        return fatal(fatal_messages::pipeline_failed);
    *pipeline = VK_NULL_HANDLE;
    // While batching, *pipeline stays VK_NULL_HANDLE until a build thread writes it, so
    // pipeline_built must be called before it is bound.
    if (r.batching_pipelines) {
        // compute_module -1 marks a graphics entry for the build lambda; result holds VK_SUCCESS
        // until build_next stores the creation's result.
        r.pending_pipelines.push_back(PendingPipeline{recipe, -1, *cache, pipeline, VK_SUCCESS});
        return;
    }
    if (build_graphics_pipeline(r, recipe, *cache, pipeline) != VK_SUCCESS)
        return fatal(fatal_messages::pipeline_failed);
}

// 3D-A always tests and writes depth; the instance chooses polygon mode, cull mode, depth bias and
// blending, passed as ints and converted back with static_cast and != 0.
void CZemriView::create_pipeline_3D_A_in3pos_in3normal(int polygon_mode, int cull_mode, int depth_bias, int blend,
                                                       VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(1), fs(1), VertexFormat::in3pos_in3normal, kTriangles,
                            static_cast<VkPolygonMode>(polygon_mode), static_cast<VkCullModeFlags>(cull_mode), kCcw,
                            true, true, depth_bias != 0, blend != 0, 1.0f};
    create_traced_pipeline(*this, u"3D-A", u"create_pipeline_3D_A_in3pos_in3normal",
                           u"パイプラインの作成 (3D-Aタイプ)", recipe, cache, pipeline);
}

// Like 3D-A with vertex program vs(2) and depth writing taken from the instance, so the blended
// rows 18 and 19 leave depth untouched.
void CZemriView::create_pipeline_3D_B_in3pos_in3normal(int polygon_mode, int cull_mode, int depth_bias, int blend,
                                                       int depth_write, VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(2), fs(1), VertexFormat::in3pos_in3normal, kTriangles,
                            static_cast<VkPolygonMode>(polygon_mode), static_cast<VkCullModeFlags>(cull_mode), kCcw,
                            true, depth_write != 0, depth_bias != 0, blend != 0, 1.0f};
    create_traced_pipeline(*this, u"3D-B", u"create_pipeline_3D_B_in3pos_in3normal",
                           u"パイプラインの作成 (3D-Bタイプ)", recipe, cache, pipeline);
}

// Filled triangles with a per-vertex colour on binding 1; only culling varies, with no bias and no
// blending.
void CZemriView::create_pipeline_3D_C_in3pos_in3normal_in3col(int cull_mode, VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(3), fs(1), VertexFormat::in3pos_in3normal_in3col, kTriangles, FILL,
                            static_cast<VkCullModeFlags>(cull_mode), kCcw, true, true, false, false, 1.0f};
    create_traced_pipeline(*this, u"3D-C", u"create_pipeline_3D_C_in3pos_in3normal_in3col",
                           u"パイプラインの作成 (3D-Cタイプ)", recipe, cache, pipeline);
}

// Coloured line lists from one interleaved buffer; never writes depth, and tests it only where the
// instance asks (24 and 34 do, 22 and 25 do not).
void CZemriView::create_pipeline_3D_D_in3pos_in3col(int depth_test, VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(4), fs(1), VertexFormat::in3pos_in3col, kLines, LINE, BACK, kCcw,
                            depth_test != 0, false, false, false, 1.0f};
    create_traced_pipeline(*this, u"3D-D", u"create_pipeline_3D_D_in3pos_in3col",
                           u"パイプラインの作成 （3D-Dタイプ）", recipe, cache, pipeline);
}

// Like 3D-D with vertex program vs(5) and never any depth test.
void CZemriView::create_pipeline_3D_E_in3pos_in3col(VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(5), fs(1), VertexFormat::in3pos_in3col, kLines, LINE, BACK, kCcw,
                            false, false, false, false, 1.0f};
    create_traced_pipeline(*this, u"3D-E", u"create_pipeline_3D_E_in3pos_in3col",
                           u"パイプラインの作成 （3D-Eタイプ）", recipe, cache, pipeline);
}

// Position-only line lists that never write depth; rows 31 and 32 differ only in the depth test.
void CZemriView::create_pipeline_3D_F_in3pos(int depth_test, VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(6), fs(1), VertexFormat::in3pos, kLines, LINE, BACK, kCcw,
                            depth_test != 0, false, false, false, 1.0f};
    create_traced_pipeline(*this, u"3D-F", u"create_pipeline_3D_F_in3pos",
                           u"パイプラインの作成 （3D-Fタイプ）", recipe, cache, pipeline);
}

// Same state as 3D-C with vertex program vs(7).
void CZemriView::create_pipeline_3D_G_in3pos_in3normal_in3col(int cull_mode, VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(7), fs(1), VertexFormat::in3pos_in3normal_in3col, kTriangles, FILL,
                            static_cast<VkCullModeFlags>(cull_mode), kCcw, true, true, false, false, 1.0f};
    create_traced_pipeline(*this, u"3D-G", u"create_pipeline_3D_G_in3pos_in3normal_in3col",
                           u"パイプラインの作成 （3D-Gタイプ）", recipe, cache, pipeline);
}

// The only filled 3D type with a four-float colour, and depth bias is always on whatever the
// instance passes.
void CZemriView::create_pipeline_3D_H_in3pos_in3normal_in4col(int cull_mode, VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(8), fs(1), VertexFormat::in3pos_in3normal_in4col, kTriangles, FILL,
                            static_cast<VkCullModeFlags>(cull_mode), kCcw, true, true, true, false, 1.0f};
    create_traced_pipeline(*this, u"3D-H", u"create_pipeline_3D_H_in3pos_in3normal_in4col",
                           u"パイプラインの作成 (3D-Hタイプ)", recipe, cache, pipeline);
}

// Line lists reading position and colour from two buffers; rows 41 and 43 test depth, 42 and 44 do
// not.
void CZemriView::create_pipeline_3D_I_in3pos_in3col(int depth_test, VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(9), fs(1), VertexFormat::in3pos_in3col_streams, kLines, LINE, BACK, kCcw,
                            depth_test != 0, false, false, false, 1.0f};
    create_traced_pipeline(*this, u"3D-I", u"create_pipeline_3D_I_in3pos_in3col",
                           u"パイプラインの作成 （3D-Iタイプ）", recipe, cache, pipeline);
}

// Point lists with no culling and no depth test, so each point is drawn whatever lies in front of
// it.
void CZemriView::create_pipeline_3D_J_in3pos(VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe{vs(10), fs(1), VertexFormat::in3pos, VK_PRIMITIVE_TOPOLOGY_POINT_LIST, POINT, NONE, kCcw,
                            false, false, false, false, 1.0f};
    create_traced_pipeline(*this, u"3D-J", u"create_pipeline_3D_J_in3pos",
                           u"パイプラインの作成 （3D-Jタイプ）", recipe, cache, pipeline);
}

void CZemriView::create_pipeline_3D_K_in3pos(VkPipelineCache* cache, VkPipeline* pipeline)
{
    // The only type that asks for lines two pixels wide.
    const PipelineRecipe recipe{vs(11), fs(1), VertexFormat::in3pos, kLines, LINE, NONE, kCcw,
                            false, false, false, false, 2.0f};
    create_traced_pipeline(*this, u"3D-K", u"create_pipeline_3D_K_in3pos",
                           u"パイプラインの作成 （3D-Kタイプ）", recipe, cache, pipeline);
}

void CZemriView::create_pipeline_2D_in2pos_in3col(VkPipelineCache* cache, VkPipeline* pipeline)
{
    // The 2D types share fragment program fs(2); this one fills coloured triangles with back faces
    // culled.
    const PipelineRecipe recipe{vs(12), fs(2), VertexFormat::in2pos_in3col, kTriangles, FILL, BACK, kCcw,
                            false, false, false, false, 1.0f};
    create_traced_pipeline(*this, u"2D", u"create_pipeline_2D_in2pos_in3col",
                           u"パイプラインの作成 （2Dタイプ）", recipe, cache, pipeline);
}

void CZemriView::create_pipeline_2D_B_in2pos(VkPipelineCache* cache, VkPipeline* pipeline)
{
    // Position-only 2D line lists without culling.
    const PipelineRecipe recipe{vs(13), fs(2), VertexFormat::in2pos, kLines, LINE, NONE, kCcw,
                            false, false, false, false, 1.0f};
    create_traced_pipeline(*this, u"2D-B", u"create_pipeline_2D_B_in2pos",
                           u"パイプラインの作成 （2Dタイプ-線を表示する）", recipe, cache, pipeline);
}

void CZemriView::create_pipeline_2D_C_in2pos(VkPipelineCache* cache, VkPipeline* pipeline)
{
    // Position-only 2D triangles without culling, so their winding does not matter.
    const PipelineRecipe recipe{vs(14), fs(2), VertexFormat::in2pos, kTriangles, FILL, NONE, kCcw,
                            false, false, false, false, 1.0f};
    create_traced_pipeline(*this, u"2D-C", u"create_pipeline_2D_C_in2pos",
                           u"パイプラインの作成 （2D-Cタイプ）", recipe, cache, pipeline);
}

void CZemriView::create_pipeline_TEXT_times14_in2pos_in2uv_in3col(VkPipelineCache* cache, VkPipeline* pipeline)
{
    // The text types differ only in the fragment program: fs(3) here, fs(4) and fs(5) below.
    const PipelineRecipe recipe = text_recipe(fs(3));
    create_traced_pipeline(*this, u"TEXT-times14", u"create_pipeline_TEXT_times14_in2pos_in2uv_in3col",
                           u"パイプラインの作成 (TEXT-times14タイプ)", recipe, cache, pipeline);
}

void CZemriView::create_pipeline_TEXT_times20_in2pos_in2uv_in3col(VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe = text_recipe(fs(4));
    create_traced_pipeline(*this, u"TEXT-times20", u"create_pipeline_TEXT_times20_in2pos_in2uv_in3col",
                           u"パイプラインの作成 (TEXT-times20タイプ)", recipe, cache, pipeline);
}

void CZemriView::create_pipeline_TEXT_arial15_in2pos_in2uv_in3col(VkPipelineCache* cache, VkPipeline* pipeline)
{
    const PipelineRecipe recipe = text_recipe(fs(5));
    create_traced_pipeline(*this, u"TEXT-arial15", u"create_pipeline_TEXT_arial15_in2pos_in2uv_in3col",
                           u"パイプラインの作成 (TEXT-arial15タイプ)", recipe, cache, pipeline);
}

// Must run after the shader modules, pipeline layout and render pass exist, since the queued
// builds read them.
void CZemriView::vk_init_pipelines()
{
    RendererState& r = renderer;
    // Each creation below only queues its pipeline; the compilations then run side by side. The
    // batch ends however this function is left, a fatal failure included.
    struct BatchEnd {
        RendererState& r;
        // On a normal return the exchange below has already emptied the queue, so this matters
        // when the function is left early.
        ~BatchEnd()
        {
            r.batching_pipelines = false;
            r.pending_pipelines.clear();
        }
    } batch_end{r};
    // Set before the first creation, so that every creation below queues instead of building.
    r.batching_pipelines = true;
    // Anything left from an earlier call is dropped first.
    r.pending_pipelines.clear();
    for (const PipelineInstance& p : kInstances) {
        // The row's index, not its position, picks the slots, so slots 27 and 28 are never
        // touched.
        VkPipelineCache* cache = &r.pipeline_caches[p.index];
        VkPipeline* pipeline = &r.pipelines[p.index];
        // The creation functions take these as ints and cast them back.
        const int polygon = static_cast<int>(p.polygon);
        const int cull = static_cast<int>(p.cull);
        switch (p.type) {
        case T::type_3D_A: create_pipeline_3D_A_in3pos_in3normal(polygon, cull, p.depth_bias, p.blend, cache, pipeline); break;
        case T::type_3D_B:
            create_pipeline_3D_B_in3pos_in3normal(polygon, cull, p.depth_bias, p.blend, p.depth_write, cache, pipeline);
            break;
        case T::type_3D_C: create_pipeline_3D_C_in3pos_in3normal_in3col(cull, cache, pipeline); break;
        case T::type_3D_D: create_pipeline_3D_D_in3pos_in3col(p.depth_test, cache, pipeline); break;
        case T::type_3D_E: create_pipeline_3D_E_in3pos_in3col(cache, pipeline); break;
        case T::type_3D_F: create_pipeline_3D_F_in3pos(p.depth_test, cache, pipeline); break;
        case T::type_3D_G: create_pipeline_3D_G_in3pos_in3normal_in3col(cull, cache, pipeline); break;
        case T::type_3D_H: create_pipeline_3D_H_in3pos_in3normal_in4col(cull, cache, pipeline); break;
        case T::type_3D_I: create_pipeline_3D_I_in3pos_in3col(p.depth_test, cache, pipeline); break;
        case T::type_3D_J: create_pipeline_3D_J_in3pos(cache, pipeline); break;
        case T::type_3D_K: create_pipeline_3D_K_in3pos(cache, pipeline); break;
        case T::type_2D: create_pipeline_2D_in2pos_in3col(cache, pipeline); break;
        case T::type_2D_B: create_pipeline_2D_B_in2pos(cache, pipeline); break;
        case T::type_2D_C: create_pipeline_2D_C_in2pos(cache, pipeline); break;
        case T::type_TEXT_times14: create_pipeline_TEXT_times14_in2pos_in2uv_in3col(cache, pipeline); break;
        case T::type_TEXT_times20: create_pipeline_TEXT_times20_in2pos_in2uv_in3col(cache, pipeline); break;
        case T::type_TEXT_arial15: create_pipeline_TEXT_arial15_in2pos_in2uv_in3col(cache, pipeline); break;
        }
    }
    // The compute pipelines join the same batch, behind all graphics rows.
    create_pipeline_compute_draft();
    create_pipeline_compute_draft_inv();
    create_pipeline_compute_section();
    // Cleared before the builds start, so any creation after this point builds at once on the
    // calling thread.
    r.batching_pipelines = false;
    // Moves the first-frame pipelines to the front in table order (8, 20, 21, 24, 26, 49, 50, 51)
    // and keeps the order of the rest, so the build threads take them first.
    std::stable_partition(r.pending_pipelines.begin(), r.pending_pipelines.end(),
                          [&r](const PendingPipeline& p) { return drawn_by_first_frames(r, p); });
    // The pipelines compile beside the rest of the bring-up and the first frames: each is waited
    // for where it is first bound (pipeline_built), and all of them once the first paint is done.
    r.pipeline_builds.start(
        std::exchange(r.pending_pipelines, {}),
        [&r](const PendingPipeline& p) {
            // A compute_module of 0 or more selects a compute build; -1 selects a graphics build
            // from recipe and cache.
            return p.compute_module >= 0 ? build_compute_pipeline(r, p.compute_module, p.pipeline)
                                         : build_graphics_pipeline(r, p.recipe, p.cache, p.pipeline);
        },
        pipeline_helper_threads());
}

// Must be given the very element that was queued; any other address returns true at once. A failed
// build is fatal.
bool CZemriView::pipeline_built(const VkPipeline& pipeline)
{
    if (renderer.pipeline_builds.wait_for(&pipeline))
        return true;
    fatal(fatal_messages::pipeline_failed);
    return false;
}

// Drains the queue on the calling thread, joins the helpers and reports one fatal error if any
// build failed.
bool CZemriView::all_pipelines_built()
{
    if (renderer.pipeline_builds.wait_for_all())
        return true;
    fatal(fatal_messages::pipeline_failed);
    return false;
}

// Compute entries carry an empty recipe and no cache; the build lambda reads only their module.
void CZemriView::create_compute_pipeline(int module, VkPipeline* pipeline)
{
    RendererState& r = renderer;
    *pipeline = VK_NULL_HANDLE;
    if (r.batching_pipelines) {
        r.pending_pipelines.push_back(PendingPipeline{PipelineRecipe{}, module, VK_NULL_HANDLE, pipeline, VK_SUCCESS});
        return;
    }
    if (build_compute_pipeline(r, module, pipeline) != VK_SUCCESS)
        return fatal(fatal_messages::pipeline_failed);
}

void CZemriView::create_pipeline_compute_draft()
{
    trace(TraceArrow::enter, u"Compute-Draft", u"create_pipeline_compute_draft", u"コンピュートパイプラインの作成 (勾配色計算)");
    // cs(1) is shader_modules slot 20; the draft_inv and section pipelines use slots 21 and 22.
    create_compute_pipeline(cs(1), &renderer.compute_pipelines[compute_draft]);
    trace(TraceArrow::leave, u"Compute-Draft", u"create_pipeline_compute_draft", u"コンピュートパイプラインの作成 (勾配色計算)");
}

void CZemriView::create_pipeline_compute_draft_inv()
{
    trace(TraceArrow::enter, u"Compute-Draft", u"create_pipeline_compute_draft_inv",
          u"コンピュートパイプラインの作成 (勾配色計算-inv)");
    create_compute_pipeline(cs(2), &renderer.compute_pipelines[compute_draft_inv]);
    trace(TraceArrow::leave, u"Compute-Draft", u"create_pipeline_compute_draft_inv",
          u"コンピュートパイプラインの作成 (勾配色計算-inv)");
}

void CZemriView::create_pipeline_compute_section()
{
    trace(TraceArrow::enter, u"Compute-Section", u"create_pipeline_compute_section", u"コンピュートパイプラインの作成 (断面計算)");
    create_compute_pipeline(cs(3), &renderer.compute_pipelines[compute_section]);
    trace(TraceArrow::leave, u"Compute-Section", u"create_pipeline_compute_section", u"コンピュートパイプラインの作成 (断面計算)");
}

// Pushes the whole block from offset 0 for the stages in kPushConstantStages, through the layout
// every pipeline shares.
void CZemriView::push_constants(VkCommandBuffer cmd, const PushConstants& values) const
{
    vkCmdPushConstants(cmd, renderer.pipeline_layout, kPushConstantStages, 0, sizeof(PushConstants), &values);
}
