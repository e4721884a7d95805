// One vertex of the in3pos_in3col format the 3D overlay lines use: x, y, z in model units, then
// r, g, b in 0..1.
#pragma once

#include <glm/vec3.hpp>

inline constexpr int kColouredVertexFloats = 6;

// Writes the vertex at out and returns the float after it.
inline float* put_coloured_vertex(float* out, const glm::vec3& p, const glm::vec3& colour)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    out[3] = colour.r;
    out[4] = colour.g;
    out[5] = colour.b;
    return out + kColouredVertexFloats;
}
