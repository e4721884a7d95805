#version 450
// Lines with an RGB colour per vertex, not clipped.
#include "buf.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;

layout(location = 1) out vec4 frag_color;

void main() {
    gl_Position = ubuf.mvp * vec4(position, 1.0);
    frag_color = vec4(color, 1.0);
}
