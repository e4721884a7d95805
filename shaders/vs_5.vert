#version 450
// The coordinate gizmo: lines with an RGB colour per vertex, drawn with the gizmo camera's matrices
// of the coordinate block at binding 1 (mirrored by `CoordinateBuf` in shader_interface.h).
layout(std140, set = 0, binding = 1) uniform buf {
    mat4 mvp;
    mat4 mv;
} ubuf;

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;

layout(location = 1) out vec4 frag_color;

void main() {
    gl_Position = ubuf.mvp * vec4(position, 1.0);
    frag_color = vec4(color, 1.0);
}
