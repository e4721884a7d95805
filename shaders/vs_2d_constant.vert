#version 450
// 2D geometry in normalised device coordinates in one fixed colour, OUTPUT_COLOUR
// (black for the dimension lines and label frames, white for the label backgrounds).
layout(location = 0) in vec2 inPos;

layout(location = 1) out vec3 outColor;

void main() {
    gl_Position = vec4(inPos, 0.0, 1.0);
    outColor = OUTPUT_COLOUR;
}
