// The push-constant block, 48 bytes at offset 0, visible to the vertex and compute stages.
// Mirrored by `PushConstants` in shader_interface.h.
layout(push_constant) uniform constants {
    vec4 color;
    vec4 v4SizeVisible;
    uint uSectionType;
    float fSectionPos;
    float fSectionInverse;
    float fNormalInverse;
} PushConstants;
