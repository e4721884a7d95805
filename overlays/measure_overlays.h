// The measurement marks: five arrays of model-space vertices built from the running measurement
// and its result, one per vertex-buffer slot. An empty array means the slot has nothing to show
// for the current mode and step and is not uploaded. Positions are doubles rounded to floats.
//
//   slot                  format                 drawn as
//   measure_point         in3pos (x, y, z)       points: the picks (in mode 4 the point and its foot)
//   measure_line          in3pos                 line list: the result lines
//   measure_surface       in3pos_in3normal       triangles: the picked facets
//   measure_circle        in3pos                 line list: the circle through three points
//   measure_select_line   in3pos                 line list: the lines between picks
#pragma once

#include "view/view_settings.h"

#include <vector>

// Modes 1 to 8 by step: mode 1 P0; modes 2, 5, 6, 7 the t points picked so far; modes 3 and 8 the
// ends of the picked lines (t 2 or 4); mode 4 P0 and, at step 2, the foot on the plane.
std::vector<float> build_measure_point(const MeasureState& measure, const MeasureResult& result);

// Mode 2 at step 2: P0-P1. Mode 3 at step 4: the common perpendicular F0-F1, then each picked
// edge's extension to its foot where the foot lies beyond the edge (from the nearer end; P1 or
// P3 on a tie), else a line of two origin points. Mode 4 at step 2: P0 to its foot. Mode 8 at step
// 4: the second line's direction laid off from P0 (both ends at the origin when P0 = P2).
std::vector<float> build_measure_line(const MeasureState& measure, const MeasureResult& result);

// Mode 4 at step 2: the plane's facet with zero normals. Mode 9: the picked facets (one at step
// 1, two at step 2), each vertex with its facet's normal.
std::vector<float> build_measure_surface(const MeasureState& measure);

// Modes 5 and 6 at step 3: 180 segments of 2 degrees around the circle of circle_radius,
// circle_centre and circle_rotation through P0 (360 vertices). The points are turned one from the
// other in double precision and stored as floats, as drawn.
std::vector<float> build_measure_circle(const MeasureState& measure);

// Modes 3 and 8: P0-P1 from step 2, and P2-P3 at step 4. Mode 7: P0-P1 at step 2, and P0-P2 at
// step 3.
std::vector<float> build_measure_select_line(const MeasureState& measure);

// The circle's segments: 180 steps of 2 degrees.
inline constexpr int kCircleSegments = 180;
