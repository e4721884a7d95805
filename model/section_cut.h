// The cut of one facet by an axis-parallel section plane, the one rule behind the section
// outline of the models, the single-facet query of the measurement picks and the section-line
// compute program (which must classify every facet the same way).
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>

// Coordinate index (0 x, 1 y, 2 z) that a section plane type holds constant: 1 (XY) cuts z,
// 2 (YZ) cuts x, 3 (ZX) cuts y. -1 for any other plane type.
int cut_axis_of_plane(int32_t plane_type);

// Tolerance within which a vertex counts as lying on the plane: the union box's size along the
// cut axis times 1e-5, formed in double and rounded to float.
float section_tolerance(float box_size_along_cut_axis);

// Cuts one facet (its 18 floats: three vertices of position x, y, z and normal; only positions
// are read) by the plane where coordinate cut_axis (0..2) equals position. Returns true with
// the segment's end points in start and end when the facet yields one; false otherwise, with
// start and end untouched. Cases, first match wins: all vertices beyond the tolerance on one
// side, or all three on the plane: none; two on the plane: that edge (0-1, 1-2, 2-0); one on
// the plane and the other two on the same side: none; one on the plane: that vertex and the
// crossing of the opposite edge; none on the plane: the crossings of the two crossed edges.
bool cut_facet(std::span<const float, 18> facet, int cut_axis, float position, float tolerance, glm::vec3& start,
               glm::vec3& end);

// The pick quad of one model's outline: the rectangle spanned by the outline's extent in the
// plane, at the smallest cut coordinate, as two triangles (18 floats). All zero when the model
// has no segment. segments holds six floats per segment; plane_type is 1, 2 or 3.
void section_pick_quad_of(std::span<const float> segments, int32_t plane_type, float quad[18]);
