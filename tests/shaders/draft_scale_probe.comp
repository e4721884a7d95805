#version 450
// Test program: the draft scale of the draft colouring programs applied to chosen angles. Reads
// angles from binding 5 and the scale from the uniform block; writes one colour per angle to
// binding 6 from the scale alone, and to binding 7 as the programs colour a facet's angle (snapped
// to 0 near it first).
#include "buf.glsl"
#include "draft_scale.glsl"

layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(std430, set = 0, binding = 5) readonly buffer Angles {
    float angle[];
} angles;

layout(std430, set = 0, binding = 6) buffer Colours {
    vec4 colour[];
} colours;

layout(std430, set = 0, binding = 7) buffer FacetColours {
    vec4 colour[];
} facet_colours;

void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= uint(angles.angle.length()) || i >= uint(colours.colour.length())
        || i >= uint(facet_colours.colour.length())) {
        return;
    }
    int A = ubuf.draftRange.x;
    int B = ubuf.draftRange.y;
    int C = ubuf.draftRange.z;
    colours.colour[i] = vec4(draft_scale_colour(angles.angle[i], A, B, C), 1.0);
    facet_colours.colour[i] = vec4(draft_colour(angles.angle[i], A, B, C), 1.0);
}
