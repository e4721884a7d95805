#version 450
// Section lines: one invocation per facet cuts the facet by the axis-parallel section plane and
// writes the segment where they meet, or the zero record when there is none. Plane 1 (XY) cuts
// along z, 2 (YZ) along x, 3 (ZX) along y; a vertex within 1e-5 of the models' extent along the
// cut axis counts as on the plane. The facet's normals take no part.
#include "buf.glsl" // part of the shared layout, not read
#include "push_constants.glsl"
#include "storage.glsl"

layout(local_size_x = 1024, local_size_y = 1, local_size_z = 1) in;

layout(std430, set = 0, binding = 8) buffer OutputBuffer1 {
    section_line_storage facet_section_line[];
} outputData1;

// Share of the models' extent along the cut axis within which a vertex lies on the plane.
const float kSectionTolerance = 1.0e-5;

// The point where the edge from a to b meets the plane; its cut coordinate is the plane's own.
vec3 cut(vec3 a, vec3 b, int axis, float plane) {
    float alpha = (plane - a[axis]) / (b[axis] - a[axis]);
    vec3 point = a + alpha * (b - a);
    point[axis] = plane;
    return point;
}

// True when `plane` lies strictly between a and b.
bool crosses(float a, float b, float plane) {
    return (plane > a && plane < b) || (plane < a && plane > b);
}

// True when vertex k is on the plane and the other two lie strictly on one side of it.
bool touches(bool on_k, float other1, float other2, float plane) {
    return on_k && ((other1 < plane && other2 < plane) || (other1 > plane && other2 > plane));
}

void main() {
    uint gID = gl_GlobalInvocationID.x;
    // The last work group runs past the last facet; those invocations touch nothing.
    if (gID >= uint(sourceData.facet_position.length()) || gID >= uint(outputData1.facet_section_line.length())) {
        return;
    }

    vertex_storage facet = sourceData.facet_position[gID];
    vec3 pos[3] = vec3[3](vec3(facet.x0y0, facet.z0nx0.x),
                          vec3(facet.x1y1, facet.z1nx1.x),
                          vec3(facet.x2y2, facet.z2nx2.x));
    float fSectionPos = PushConstants.fSectionPos;

    // The zero record unless a case below gives a segment.
    vec3 section_pos[2] = vec3[2](vec3(0.0), vec3(0.0));

    int axis = -1;
    float extent = 0.0;
    if (PushConstants.uSectionType == 1u) {
        axis = 2;
        extent = PushConstants.v4SizeVisible.z;
    } else if (PushConstants.uSectionType == 2u) {
        axis = 0;
        extent = PushConstants.v4SizeVisible.x;
    } else if (PushConstants.uSectionType == 3u) {
        axis = 1;
        extent = PushConstants.v4SizeVisible.y;
    }

    if (axis >= 0) {
        float eps = kSectionTolerance * extent;
        float c0 = pos[0][axis];
        float c1 = pos[1][axis];
        float c2 = pos[2][axis];
        bool on0 = abs(c0 - fSectionPos) <= eps;
        bool on1 = abs(c1 - fSectionPos) <= eps;
        bool on2 = abs(c2 - fSectionPos) <= eps;
        float below = fSectionPos - eps;
        float above = fSectionPos + eps;
        bool edge[3] = bool[3](crosses(c0, c1, fSectionPos), crosses(c1, c2, fSectionPos), crosses(c2, c0, fSectionPos));

        if ((below > c0 && below > c1 && below > c2) || (above < c0 && above < c1 && above < c2)) {
            // beyond the plane
        } else if (on0 && on1 && on2) {
            // the facet lies in the plane
        } else if (on0 && on1) {
            section_pos = vec3[2](pos[0], pos[1]);
        } else if (on1 && on2) {
            section_pos = vec3[2](pos[1], pos[2]);
        } else if (on2 && on0) {
            section_pos = vec3[2](pos[2], pos[0]);
        } else if (touches(on0, c1, c2, fSectionPos) || touches(on1, c2, c0, fSectionPos)
                   || touches(on2, c0, c1, fSectionPos)) {
            // touches the plane at one vertex
        } else if (on0) {
            section_pos = vec3[2](pos[0], cut(pos[1], pos[2], axis, fSectionPos));
        } else if (on1) {
            section_pos = vec3[2](pos[1], cut(pos[2], pos[0], axis, fSectionPos));
        } else if (on2) {
            section_pos = vec3[2](cut(pos[0], pos[1], axis, fSectionPos), pos[2]);
        } else if (edge[0] && edge[1]) {
            section_pos = vec3[2](cut(pos[0], pos[1], axis, fSectionPos), cut(pos[1], pos[2], axis, fSectionPos));
        } else if (edge[0] && edge[2]) {
            section_pos = vec3[2](cut(pos[0], pos[1], axis, fSectionPos), cut(pos[2], pos[0], axis, fSectionPos));
        } else if (edge[1] && edge[2]) {
            section_pos = vec3[2](cut(pos[1], pos[2], axis, fSectionPos), cut(pos[2], pos[0], axis, fSectionPos));
        }
    }

    outputData1.facet_section_line[gID].x0y0 = section_pos[0].xy;
    outputData1.facet_section_line[gID].z0x1 = vec2(section_pos[0].z, section_pos[1].x);
    outputData1.facet_section_line[gID].y1z1 = section_pos[1].yz;
}
