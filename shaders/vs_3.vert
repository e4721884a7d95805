#version 450
// Facets with an RGB colour per vertex (the first facet-pick pass), opaque, clipped by the section plane.
#include "buf.glsl"
#include "push_constants.glsl"
#include "section_clip.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal; // part of the vertex format, not read
layout(location = 2) in vec3 color;

layout(location = 1) out vec4 frag_color;

void main() {
    gl_Position = ubuf.mvp * vec4(position, 1.0);
    gl_ClipDistance[0] = section_clip_distance(position);
    frag_color = vec4(color, 1.0);
}
