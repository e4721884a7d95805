#version 450
// Test program: writes a section record for every invocation without testing the index against the
// array length, so that a dispatch's surplus invocations write out of range. It shows that the
// out-of-range check of the bounds test reports such writes.
#include "storage.glsl"

layout(local_size_x = 1024, local_size_y = 1, local_size_z = 1) in;

layout(std430, set = 0, binding = 8) buffer OutputBuffer1 {
    section_line_storage facet_section_line[];
} outputData1;

void main() {
    uint gID = gl_GlobalInvocationID.x;
    outputData1.facet_section_line[gID].x0y0 = vec2(1.0);
}
