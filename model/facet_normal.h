// The normal of a facet. Many exporters write zero normals, or none that can be used: where a
// facet is read, a stored normal that cannot be used gives way to the unit normal of the facet's
// vertices in winding order, so that shading, draft colouring, the draft angle and the writers
// all see one usable normal. A usable stored normal is kept exactly as it is, whatever its length
// or direction: the draft angle trusts it.
#pragma once

#include <glm/vec3.hpp>

#include <limits>

// The unit normal of a facet's plane from its vertices in winding order: (V1 - V0) x (V2 - V0),
// normalised (right-handed). The normal stored with a facet in a file may be zero, scaled,
// flipped or unrelated to the facet. False for a facet without area (its vertices on one point
// or one line) and for one whose cross product is not finite.
bool facet_unit_normal(const glm::dvec3& v0, const glm::dvec3& v1, const glm::dvec3& v2, glm::dvec3& normal);

// Whether a stored normal can be used: its squared length, formed in single precision as the
// draft angle forms it, (y y + x x) + z z, is a finite number above zero. This refuses zero,
// infinite and NaN components, and also normals so small that the square underflows to zero or
// so large that it overflows, for which the draft angle would be NaN or wrong.
inline bool is_usable_normal(float x, float y, float z)
{
    const float squared_length = (y * y + x * x) + z * z;
    return squared_length > 0.0f && squared_length <= std::numeric_limits<float>::max();
}

// Writes the unit normal of the facet's vertices (facet_unit_normal, rounded to float) into the
// three normal slots of its 18 floats (x y z nx ny nz per vertex); (0, 0, 0) for a facet without
// area. Never writes an infinity or a NaN.
void give_winding_normal(float* facet);

// Keeps the facet's stored normal (read from its first vertex's slots) when it can be used;
// otherwise gives it the winding normal. What every STL reader does to each facet it stores.
inline void keep_or_give_winding_normal(float* facet)
{
    if (!is_usable_normal(facet[3], facet[4], facet[5])) [[unlikely]]
        give_winding_normal(facet);
}
