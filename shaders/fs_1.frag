#version 450
// The interpolated colour of the 3D programs, unchanged.
layout(location = 1) in vec4 frag_color;

layout(location = 0) out vec4 uFragColor;

void main() {
    uFragColor = frag_color;
}
