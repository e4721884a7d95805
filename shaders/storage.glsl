// Records of the compute programs' storage buffers (std430). Mirrored in shader_interface.h.

// One facet of the model store's facet array: three vertices of x, y, z, nx, ny, nz (72 bytes).
struct vertex_storage {
    vec2 x0y0;
    vec2 z0nx0;
    vec2 ny0nz0;
    vec2 x1y1;
    vec2 z1nx1;
    vec2 ny1nz1;
    vec2 x2y2;
    vec2 z2nx2;
    vec2 ny2nz2;
};

// The facet buffer, read by every compute program.
layout(std430, set = 0, binding = 5) readonly buffer InputBuffer {
    vertex_storage facet_position[];
} sourceData;

// One section segment: end points (x0, y0, z0) and (x1, y1, z1) (24 bytes).
struct section_line_storage {
    vec2 x0y0;
    vec2 z0x1;
    vec2 y1z1;
};
