#version 450
// Lines in one colour from the push constants, not clipped.
#include "buf.glsl"
#include "push_constants.glsl"

layout(location = 0) in vec3 position;

layout(location = 1) out vec4 frag_color;

void main() {
    gl_Position = ubuf.mvp * vec4(position, 1.0);
    frag_color = PushConstants.color;
}
