#version 450
// Test program: the draft scale of the draft colouring programs applied to chosen angles. Reads
// angles from binding 5 and the scale from the uniform block, writes one colour per angle to binding 6.
#include "buf.glsl"
#include "draft_scale.glsl"

layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(std430, set = 0, binding = 5) readonly buffer Angles {
    float angle[];
} angles;

layout(std430, set = 0, binding = 6) buffer Colours {
    vec4 colour[];
} colours;

void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= uint(angles.angle.length()) || i >= uint(colours.colour.length())) {
        return;
    }
    vec3 c = draft_scale_colour(angles.angle[i], ubuf.draftRange.x, ubuf.draftRange.y, ubuf.draftRange.z);
    colours.colour[i] = vec4(c, 1.0);
}
