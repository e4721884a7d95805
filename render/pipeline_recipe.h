// What one graphics pipeline is built from: programs, vertex format, topology and the state a
// pipeline type fixes or takes from the instance table.
#pragma once

#include <vulkan/vulkan.h>

// The vertex formats of the pipeline types. in3pos_in3col is interleaved (types 3D_D, 3D_E);
// in3pos_in3col_streams takes position and colour from two streams (type 3D_I).
enum class VertexFormat {
    in3pos_in3normal,
    in3pos_in3normal_in3col,
    in3pos_in3normal_in4col,
    in3pos_in3col,
    in3pos_in3col_streams,
    in3pos,
    in2pos_in3col,
    in2pos,
    in2pos_in2uv_in3col,
};

struct PipelineRecipe {
    int vertex_module;   // slot in shader_modules
    int fragment_module; // slot in shader_modules
    VertexFormat format;
    VkPrimitiveTopology topology;
    VkPolygonMode polygon;
    VkCullModeFlags cull;
    VkFrontFace front_face;
    bool depth_test;
    bool depth_write;
    bool depth_bias;
    bool blend;
    float line_width;
};

// One pipeline whose creation is queued with the others of its batch, so that all of them are
// compiled side by side on helper threads: a graphics pipeline of `recipe` with its own `cache`, or
// a compute pipeline of the shader module `compute_module` (when it is 0 or more). `result` is
// what the creation returned.
struct PendingPipeline {
    PipelineRecipe recipe;
    int compute_module;
    VkPipelineCache cache;
    VkPipeline* pipeline;
    VkResult result;
};
