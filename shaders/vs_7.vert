#version 450
// The second facet-pick pass: red from the colour stream (the low byte of the facet number), green
// tells the back faces (drawn with fNormalInverse -1) from the front faces. Clipped by the section plane.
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
    float back_face = PushConstants.fNormalInverse == 1.0 ? 0.0 : 1.0;
    frag_color = vec4(color.x, back_face, 0.0, 1.0);
}
