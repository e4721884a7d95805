// The geometry of the line and plane measurements, in double precision: the order of the ends of
// two picked lines, whether two lines lie in one plane, the common perpendicular of two
// (nearly) parallel lines and the foot of a point on a plane.
#pragma once

#include "view/view_settings.h"

#include <glm/vec3.hpp>

// Reorders the two lines picks[0]-picks[1] and picks[2]-picks[3] so that lines sharing an end
// both start at it (picks[0] = picks[2]); points are equal when x, y and z all are. In turn:
// P3 = P0 swaps P2 and P3; else P1 = P2 swaps P0 and P1; else P1 = P3 swaps both lines' ends.
void order_line_endpoints(MeasureState& measure);

// Whether the lines AB and CD lie in one plane; normal receives that plane's unit normal when
// they do. Lines of zero length, collinear lines and skew lines give false. Two lines starting at
// one point (A = C) take the normal AB x CD as it is; otherwise the normals of the first base (A,
// then B, then C) whose two triangles to the other line's ends are not degenerate are compared
// after turning each so that its largest component is not negative, to 0.001 in every component.
bool are_lines_coplanar(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::dvec3& d,
                        glm::dvec3& normal);

// The point where the line through m perpendicular to AB meets the line CD, for lines AB and CD in
// one plane and not perpendicular to each other: C + t (D - C) with (C + t (D - C) - m) . (B - A)
// = 0. Worked out in 3D, so it keeps right angles in every plane.
glm::dvec3 foot_on_line_in_plane(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& m, const glm::dvec3& c,
                                 const glm::dvec3& d);

// The parallel check of a distance of two lines, run when the second line is in (picks 0-1 and
// 2-3). Lines that are not in one plane, or further from parallel than parallel_max_angle
// (either way round), drop the measurement (measure_step 0) and give false. Otherwise sets
// not_exactly_parallel when the angle between them exceeds parallel_warn_angle and places the
// common perpendicular midway between the lines' midpoints in perpendicular_foot; true.
bool check_parallel_lines(MeasureState& measure);

// The orthogonal projection of point onto the plane through on_plane with the unit normal.
glm::dvec3 foot_on_plane(const glm::dvec3& point, const glm::dvec3& on_plane, const glm::dvec3& unit_normal);
