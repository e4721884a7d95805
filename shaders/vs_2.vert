#version 450
// Facets lit per vertex by four point lights in eye space, clipped by the section plane.
// The colour is not clamped; its alpha is the alpha of the draw's colour.
#include "buf.glsl"
#include "push_constants.glsl"
#include "section_clip.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;

layout(location = 1) out vec4 frag_color;

// A zero vector stays zero: a facet with a zero normal (one without area; the readers give every
// other facet a usable normal) shows its ambient light only, and a vertex at a light or at the eye
// gets no term from it, instead of an undefined colour.
vec3 normalize_or_zero(vec3 v) {
    return dot(v, v) > 0.0 ? normalize(v) : vec3(0.0);
}

void main() {
    gl_Position = ubuf.mvp * vec4(position, 1.0);
    gl_ClipDistance[0] = section_clip_distance(position);

    vec4 view_position = ubuf.mv * vec4(position, 1.0);
    mat4 mv_rotation_only = ubuf.mv;
    mv_rotation_only[3].xyz = vec3(0.0);
    vec3 normal2 = normal * PushConstants.fNormalInverse;
    vec3 view_normal = normalize_or_zero((mv_rotation_only * vec4(normal2, 1.0)).xyz);

    vec3 vec_pos_to_light0 = normalize_or_zero(ubuf.light0_position.xyz - view_position.xyz);
    vec3 vec_pos_to_light1 = normalize_or_zero(ubuf.light1_position.xyz - view_position.xyz);
    vec3 vec_pos_to_light2 = normalize_or_zero(ubuf.light2_position.xyz - view_position.xyz);
    vec3 vec_pos_to_light3 = normalize_or_zero(ubuf.light3_position.xyz - view_position.xyz);

    // Diffuse factors are not clamped: a light behind the surface darkens it.
    float dot_normal_light0 = dot(view_normal, vec_pos_to_light0);
    float dot_normal_light1 = dot(view_normal, vec_pos_to_light1);
    float dot_normal_light2 = dot(view_normal, vec_pos_to_light2);
    float dot_normal_light3 = dot(view_normal, vec_pos_to_light3);

    // The eye is the origin of eye space, under the orthographic projection too.
    vec3 vec_pos_to_eye = normalize_or_zero(-1.0 * view_position.xyz);

    vec3 vec_pos_plus_light0 = normalize_or_zero(vec_pos_to_eye + vec_pos_to_light0);
    vec3 vec_pos_plus_light1 = normalize_or_zero(vec_pos_to_eye + vec_pos_to_light1);
    vec3 vec_pos_plus_light2 = normalize_or_zero(vec_pos_to_eye + vec_pos_to_light2);
    vec3 vec_pos_plus_light3 = normalize_or_zero(vec_pos_to_eye + vec_pos_to_light3);

    float dot_normal_pos_plus_light0 = max(dot(view_normal, vec_pos_plus_light0), 0.0);
    float dot_normal_pos_plus_light1 = max(dot(view_normal, vec_pos_plus_light1), 0.0);
    float dot_normal_pos_plus_light2 = max(dot(view_normal, vec_pos_plus_light2), 0.0);
    float dot_normal_pos_plus_light3 = max(dot(view_normal, vec_pos_plus_light3), 0.0);

    // The program's own material: the draw's colour, a fixed specular colour and shininess.
    vec4 material_ambient = PushConstants.color;
    vec4 material_diffuse = PushConstants.color;
    vec4 material_specular = vec4(0.8, 0.8, 0.8, 1.0);
    float material_shininess = 25.0;

    frag_color = ubuf.light_model_ambient * ubuf.material_ambient
               + material_ambient * ubuf.light0_ambient
               + material_ambient * ubuf.light1_ambient
               + material_ambient * ubuf.light2_ambient
               + material_ambient * ubuf.light3_ambient
               + (material_diffuse * dot_normal_light0) * ubuf.light0_diffuse
               + (material_diffuse * dot_normal_light1) * ubuf.light1_diffuse
               + (material_diffuse * dot_normal_light2) * ubuf.light2_diffuse
               + (material_diffuse * dot_normal_light3) * ubuf.light3_diffuse
               + (material_specular * pow(dot_normal_pos_plus_light0, material_shininess)) * ubuf.light0_specular
               + (material_specular * pow(dot_normal_pos_plus_light1, material_shininess)) * ubuf.light1_specular
               + (material_specular * pow(dot_normal_pos_plus_light2, material_shininess)) * ubuf.light2_specular
               + (material_specular * pow(dot_normal_pos_plus_light3, material_shininess)) * ubuf.light3_specular;
    frag_color.a = PushConstants.color.a;
}
