#version 450
// Measurement points in one colour from the push constants: 3 pixels when the colour is pure red,
// else 5 pixels.
#include "buf.glsl"
#include "push_constants.glsl"

layout(location = 0) in vec3 position;

layout(location = 1) out vec4 frag_color;

void main() {
    gl_Position = ubuf.mvp * vec4(position, 1.0);
    vec4 c = PushConstants.color;
    gl_PointSize = (c.r == 1.0 && c.g == 0.0 && c.b == 0.0) ? 3.0 : 5.0;
    frag_color = c;
}
