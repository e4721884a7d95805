#version 450
// Facets in one colour from the push constants, clipped by the section plane.
#include "buf.glsl"
#include "push_constants.glsl"
#include "section_clip.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal; // part of the vertex format, not read

layout(location = 1) out vec4 frag_color;

void main() {
    gl_Position = ubuf.mvp * vec4(position, 1.0);
    gl_ClipDistance[0] = section_clip_distance(position);
    frag_color = PushConstants.color;
}
