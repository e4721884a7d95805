#version 450
// The colour of the 2D programs, opaque.
layout(location = 1) in vec3 inColor;

layout(location = 0) out vec4 outFragColor;

void main() {
    outFragColor = vec4(inColor, 1.0);
}
