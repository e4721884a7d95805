#version 450
// Draft colouring: one invocation per facet colours the facet by its draft angle against the draft
// direction, opaque, once per vertex. One source for two programs that differ only in the output
// binding (OUTPUT_BINDING) and the name of its record (OUTPUT_RECORD).
#include "buf.glsl"
#include "push_constants.glsl" // part of the shared layout, not read
#include "storage.glsl"
#include "draft_scale.glsl"

layout(local_size_x = 1024, local_size_y = 1, local_size_z = 1) in;

// The colours of one facet's vertices 0, 1 and 2 (48 bytes).
struct OUTPUT_RECORD {
    vec4 color0;
    vec4 color1;
    vec4 color2;
};

layout(std430, set = 0, binding = OUTPUT_BINDING) buffer OutputBuffer {
    OUTPUT_RECORD facet_color[];
} outputData;

// Degrees per radian, as the scale was made with.
const float kDegreesPerRadian = 57.29583;

void main() {
    uint gID = gl_GlobalInvocationID.x;
    // The last work group runs past the last facet; those invocations touch nothing.
    if (gID >= uint(sourceData.facet_position.length()) || gID >= uint(outputData.facet_color.length())) {
        return;
    }

    vec3 dir = ubuf.draftDirection.xyz;
    int A = ubuf.draftRange.x;
    int B = ubuf.draftRange.y;
    int C = ubuf.draftRange.z;
    int nDir = ubuf.draftRange.w;

    vertex_storage facet = sourceData.facet_position[gID];
    vec3 normal = vec3(facet.z0nx0.y, facet.ny0nz0.x, facet.ny0nz0.y);
    if (nDir == 1) {
        normal = -normal;
    }

    float q = (dir.x * normal.x + dir.y * normal.y + dir.z * normal.z)
            / (sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z)
               * sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z));
    // Rounding may carry q just past +-1 for a normal along the axis. Ordered comparisons: a zero
    // normal keeps q not a number, and its facet stays black.
    if (q > 1.0) {
        q = 1.0;
    } else if (q < -1.0) {
        q = -1.0;
    }
    float draft = acos(q) * kDegreesPerRadian;
    draft = 90.0 - draft;

    vec3 outColor = draft_colour(draft, A, B, C);
    vec4 vertex_colour = vec4(outColor, 1.0);
    outputData.facet_color[gID].color0 = vertex_colour;
    outputData.facet_color[gID].color1 = vertex_colour;
    outputData.facet_color[gID].color2 = vertex_colour;
}
