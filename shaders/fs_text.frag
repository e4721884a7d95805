#version 450
// Text: the vertex colour with the glyph coverage of the font image at FONT_BINDING as alpha.
layout(set = 0, binding = FONT_BINDING) uniform sampler2D samplerFont;

layout(location = 1) in vec2 inUV;
layout(location = 2) in vec3 inColor;

layout(location = 0) out vec4 outFragColor;

void main() {
    float alpha = texture(samplerFont, inUV).r;
    outFragColor = vec4(inColor, alpha);
}
