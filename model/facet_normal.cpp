/*
 * Derives facet normals from vertex positions in double precision; give_winding_normal reads the
 * three positions from 18 interleaved floats, takes facet_unit_normal of them and writes the float
 * result into every vertex's normal slots.
 */
#include "model/facet_normal.h"

#include <glm/geometric.hpp>

#include <cmath>

bool facet_unit_normal(const glm::dvec3& v0, const glm::dvec3& v1, const glm::dvec3& v2, glm::dvec3& normal)
{
    const glm::dvec3 across = glm::cross(v1 - v0, v2 - v0);
    const double length = glm::length(across);
    // The negated test also rejects a NaN length, which compares false against zero.
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    normal = across / length;
    return true;
}

void give_winding_normal(float* facet)
{
    const auto position = [facet](int vertex) {
        const float* p = facet + 6 * vertex;
        return glm::dvec3(p[0], p[1], p[2]);
    };
    glm::dvec3 unit(0.0); // stays zero for a facet without area
    facet_unit_normal(position(0), position(1), position(2), unit);
    const glm::vec3 normal(unit);
    for (int vertex = 0; vertex < 3; ++vertex) {
        float* slots = facet + 6 * vertex + 3;
        slots[0] = normal.x;
        slots[1] = normal.y;
        slots[2] = normal.z;
    }
}
