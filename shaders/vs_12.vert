#version 450
// 2D triangles in normalised device coordinates with an RGB colour per vertex.
layout(location = 0) in vec2 inPos;
layout(location = 1) in vec3 inColor;

layout(location = 1) out vec3 outColor;

void main() {
    gl_Position = vec4(inPos, 0.0, 1.0);
    outColor = inColor;
}
