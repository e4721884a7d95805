// The step machine of a measurement click: what each mode picks at which step, where the picks
// go and when a finished measurement starts afresh. Pure: the view runs the picking passes, reads
// the candidates back and then calls these.
//
//   Mode                       Clicks, in order        Entries of picks                  Complete at step
//   1 point                    point                   0                                 1
//   2 distance of two points   point, point            0, 1                              2
//   3 distance of two lines    line, line              0-1 first line, 2-3 second        4
//   4 point and plane          point, plane            0 point; 1-3 facet, 4 its normal  2
//   5 radius, 6 diameter       point, point, point     0, 1, 2                           3
//   7 angle at a centre        centre, point, point    0 centre, 1, 2                    3
//   8 angle of two lines       line, line              as mode 3                         4
//   9 angle of two planes      plane, plane            0-2 and 3 normal; 4-6 and 7       2
#pragma once

#include "view/measure_picks.h"
#include "view/view_settings.h"

#include <glm/vec2.hpp>

#include <span>

// A click with no candidate at all. A complete measurement is cleared (measure_step 0) and true
// is returned: the view then releases the five measurement slots and redraws. Otherwise nothing
// changes and the click ends without a redraw.
bool clear_finished_measurement(MeasureState& measure);

// A click with candidates, before the result is computed: a complete measurement starts afresh,
// then the mode's next pick is resolved. In mode 3 the second line runs the parallel check (which
// may drop the measurement); in mode 4 the plane places the point's foot on it in result.foot.
void resolve_measure_click(MeasureState& measure, MeasureResult& result, const MeasureScene& scene,
                           glm::vec2 release, std::span<const PickCandidate> candidates);

// Esc: takes back the last pick of the running measurement (a line in modes 3 and 8, else one
// point or plane); the entries stay and are overwritten by the next pick. False while no
// measurement mode is on: Esc then ends the program.
bool take_back_measure_pick(MeasureState& measure);
