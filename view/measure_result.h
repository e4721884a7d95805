// The result of a complete measurement: a point, a distance with its components, the circle
// through three points or an angle, the last two in 3D and projected on XY, YZ and ZX, each
// projection with its own validity; and the ring of the last 100 results. Double precision.
#pragma once

#include "view/view_settings.h"

#include <glm/vec3.hpp>

// The projections in the order of the computation; a projection sets one coordinate of every
// point to 0: XY sets z, YZ sets x, ZX sets y; 3D changes nothing.
enum MeasureProjection : int32_t { projection_xy = 0, projection_yz = 1, projection_zx = 2, projection_3d = 3 };
glm::dvec3 project_point(const glm::dvec3& p, int32_t projection);

// Computes the mode's result when measure_step says its picks are complete, records it in the
// history and returns true. Modes 5 and 6 whose three points give no circle in 3D drop the
// measurement (measure_step 0) and record nothing; false then, as for an incomplete measurement
// or mode 0. The mode-4 foot must already be in result.foot (resolve_measure_click puts it there).
bool compute_measure_result(MeasureState& measure, MeasureResult& result, MeasureHistory& history);

// The circle through a, b and c, as the overlays draw it. False when the points coincide or lie
// on a line (their angle at a within 0.1 degree of 0 or 180) or give no centre; circle is then
// only partly written. Otherwise circle holds the radius, the centre in the circle's plane and
// the two angles that turn that plane parallel to z = 0 with a at the origin.
struct CircleInPlane {
    double radius = 0.0;
    glm::dvec2 centre = glm::dvec2(0.0);
    glm::dvec2 rotation = glm::dvec2(0.0); // about X, then about Y; radians
};
bool circle_through_points(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, CircleInPlane& circle);

// The angle at vertex between the legs to e1 and e2, in degrees; false when two of the three
// points coincide.
bool angle_at_vertex(const glm::dvec3& vertex, const glm::dvec3& e1, const glm::dvec3& e2, double& degrees);

// Advances the history's number (1 to 100, then 1 again) and writes the entry it names. valid may
// be null (modes 1 to 4 write no validity).
void record_measure_result(MeasureHistory& history, int32_t type, const double value[4], const uint8_t* valid);
